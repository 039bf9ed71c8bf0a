/*
 * Checks how interface texts are looked up by key, how the XML that holds them is parsed, and how
 * placeholders in them are replaced. The loaded texts and the loaded flag are static and shared by
 * the slots, so order matters: the first slot needs nothing loaded, and the full table is compared
 * before later slots swap in small documents of their own. The replacement test at the end works
 * on plain strings and needs no loaded texts.
 */
#include <QtTest>

#include "core/MultiLanguage.h"
#include "core/Text.h"

// Every key the screens, the table and the portal client look up, with its text.
static const QList<QPair<const char *, const char *>> kTexts = {
    {"WARNING", "ATENÇÃO"},
    {"OK", "OK"},
    {"cancel", "Cancelar"},
    {"connecting", "Conectando"},
    {"fail", "Falha"},
    {"send", "Enviar"},
    {"tryAgain", "Tentar Novamente"},
    {"code-4", "Apelido/E-mail e/ou senha inválido(s)"},
    {"code-6", "Está conta já possui vinculo com o Facebook"},
    {"playOnline", "Jogar Online"},
    {"playAlone", "Jogo Rápido"},
    {"cleanBeat", "BATE LIMPA"},
    {"dirtyBeat", "BATE SUJA"},
    {"thrashOpen", "LIXO ABERTO"},
    {"thrashClose", "LIXO FECHADO"},
    {"withJoker", "TEM JOKER"},
    {"withoutJoker", "SEM JOKER"},
    {"withTriplet", "TEM TRINCA"},
    {"withoutTriplet", "SEM TRINCA"},
    {"lumpavetaLogin", "Login Lumpaveta"},
    {"username_email", "Apelido/Email"},
    {"password", "Senha"},
    {"enterLumpaveta", "Entrar"},
    {"forgotPassword", "Esqueceu sua senha?"},
    {"dontHaveAccYet", "Ainda não tem conta?"},
    {"enterFacebook", "Entrar com Facebook"},
    {"lumpavetaSignIn", "Criar conta no Lumpaveta"},
    {"facebookLinkAccount", "Faça o login com sua conta do LumPaveta para vincular com sua conta do Facebook."},
    {"userLoginFormError", "Favor preencher nome ou e-mail de usuário"},
    {"passwordFormError", "Favor preencher sua senha."},
    {"freeSignin", "Crie sua conta! É Grátis!"},
    {"signinBottomMessage1", "Ao clicar em \"Criar Conta\" você aceita os "},
    {"signinBottomMessage2", "Termos de Uso"},
    {"signinBottomMessage3", " e a "},
    {"signinBottomMessage4", "Politíca de Privacidade."},
    {"fullName", "Nome Completo"},
    {"email", "E-mail"},
    {"signin", "Criar Conta"},
    {"userFullNameError", "Favor preencher seu nome completo."},
    {"mailFormError", "Favor preencher seu Email."},
    {"invalidMailError", "Favor preencher um e-mail válido."},
    {"passwordCharactersNumberError", "A senha deve conter de 6 a 16 caracteres."},
    {"enterRegisteredMail", "Entre com o e-mail cadastrado"},
    {"emailConfirmation", "Confirmação de envio"},
    {"emailConfirmationExplanation", "Foi enviado um e-mail com as\ninstruções de redefinição de\nsenha. Verifique seu e-mail."},
    {"emailFailExplanation", "Desculpe, este e-mail não está\nregistrado conosco."},
    {"newPassword", "Nova senha"},
    {"confirmNewPassword", "Confirmar nova senha"},
    {"changePassword", "Trocar Senha"},
    {"diferentPassword", "Senhas estão diferentes"},
    {"PLAY", "JOGAR"},
    {"beat", "Batida"},
    {"points", "Pontos"},
    {"individual", "Individual"},
    {"pair", "Parceria"},
    {"configurations", "Configurações"},
    {"sound", "Som"},
    {"music", "Música"},
    {"support", "Suporte"},
    {"termsOfUse", "Termos de Uso"},
    {"privacyPolicy", "Política de Privacidade"},
    {"logOut", "Desconectar"},
    {"playOfflineDontRanking", "Jogar offline não conta pontos para o Ranking."},
    {"contactUs", "Entre em Contato"},
    {"username", "Usuário"},
    {"typeYourMessage", "Escreva aqui sua mensagem"},
    {"notYourTurn", "Não é sua vez de jogar!"},
    {"mustBuyCard", "Você precisa comprar uma carta"},
    {"alreadyBought", "Você ja comprou uma carta"},
    {"selectOneCardToDiscard", "Selecione apenas uma carta para descartar"},
    {"cantDiscardBoughtCard", "Você não pode descartar a carta que comprou do lixo"},
    {"invalidGame", "Jogo inválido"},
    {"beatWithoutCleanCanasta", "Você não pode bater sem uma canastra limpa"},
    {"beatWithoutCanasta", "Você não pode bater sem uma canastra"},
    {"justifyGarbage", "Você deve justificar a compra do lixo ou devolver a carta e comprar do monte"},
    {"nameYourTurn", "$NOME$ é sua vez de jogar!"},
    {"youBoughtDead", "Você comprou o morto"},
    {"nameBoughtDead", "$NOME$ comprou o morto"},
};

class tst_MultiLanguage : public QObject
{
    Q_OBJECT
private slots:
    // Runs first: nothing is loaded yet.
    void beforeLoadingEveryKeyIsItself()
    {
        // This holds only while no other slot has run, so a slot that loads texts must not be
        // placed above this one.
        QVERIFY(!MultiLanguage::loaded);
        QCOMPARE(MultiLanguage::getLanguage(QStringLiteral("notYourTurn")), QStringLiteral("notYourTurn"));
    }

    // The counter is compared right after each call with no event loop in between, so the callback
    // has to run before loadXML returns.
    void loadCallsBackAtOnce()
    {
        int calls = 0;
        MultiLanguage::loadXML([&] { ++calls; });
        QCOMPARE(calls, 1);
        QVERIFY(MultiLanguage::loaded);
        // Loading again must still call back, once. The step of 10 tells the two callbacks apart:
        // 1 + 10 gives 11, while a repeat of the first callback would give 12.
        MultiLanguage::loadXML([&] { calls += 10; });
        QCOMPARE(calls, 11);
    }

    void everyKeyHasItsText_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // Each row is named after its key, so a failure points straight at the text concerned. The
        // literals hold accented letters and are decoded as UTF-8 to compare correctly.
        for (const auto &[key, text] : kTexts)
            QTest::newRow(key) << QString::fromUtf8(key) << QString::fromUtf8(text);
    }
    void everyKeyHasItsText()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        // A null callback is accepted. Loading in every row also lets a single row be run alone.
        MultiLanguage::loadXML(nullptr);
        // The comparison is exact, so blanks and line breaks count too. " e a " must keep its
        // outer blanks, since the signinBottomMessage pieces form one sentence when joined.
        QCOMPARE(MultiLanguage::getLanguage(key), text);
    }

    void missingOrEmptyEntriesGiveTheKey()
    {
        MultiLanguage::loadXML(nullptr);
        // A key without an entry comes back unchanged, so a caller shows the code itself rather
        // than nothing.
        QCOMPARE(MultiLanguage::getLanguage(QStringLiteral("code-99")), QStringLiteral("code-99"));
        QCOMPARE(MultiLanguage::getLanguage(QString()), QString());

        // Both ways of writing an empty element count as a missing text. The element a shows that
        // the same document was otherwise read.
        QVERIFY(MultiLanguage::loadXMLData("<resources><empty/><blank></blank><a>x</a></resources>"));
        QCOMPARE(MultiLanguage::getLanguage(QStringLiteral("empty")), QStringLiteral("empty"));
        QCOMPARE(MultiLanguage::getLanguage(QStringLiteral("blank")), QStringLiteral("blank"));
        QCOMPARE(MultiLanguage::getLanguage(QStringLiteral("a")), QStringLiteral("x"));

        // A broken document keeps what was read before the fault and never throws.
        QVERIFY(!MultiLanguage::loadXMLData("<resources><a>y</a><b>"));
        // The value moved from "x" to "y", which proves the entry came from the broken document
        // and is not left over from the one before.
        QCOMPARE(MultiLanguage::getLanguage(QStringLiteral("a")), QStringLiteral("y"));
        // The root element must be resources. The refused document also leaves no older texts
        // behind: a now gives its own key, neither "z" nor the earlier "y".
        QVERIFY(!MultiLanguage::loadXMLData("<other><a>z</a></other>"));
        QCOMPARE(MultiLanguage::getLanguage(QStringLiteral("a")), QStringLiteral("a"));
    }

    // A carriage return written in the resource is handed over as the line feed that
    // Qt's text drawing breaks at (a '\r' would show as a blank); a written carriage
    // return plus line feed is one break.
    void carriageReturnIsALineBreak()
    {
        // The return is written as &#13; because an XML parser turns a raw one into a line feed by
        // itself, and the case would then go untested. The entries cover a return alone, a return
        // plus line feed, and a plain line feed.
        QVERIFY(MultiLanguage::loadXMLData("<resources><a>one&#13;two</a><b>one&#13;\ntwo</b><c>one\ntwo</c></resources>"));
        for (const char *key : {"a", "b", "c"})
            QCOMPARE(MultiLanguage::getLanguage(QString::fromLatin1(key)), QStringLiteral("one\ntwo"));
        // The three small entries have replaced the real texts. Clearing the flag before loadXML
        // asks for a fresh load, so later slots do not inherit them.
        MultiLanguage::loaded = false;
        MultiLanguage::loadXML(nullptr);
    }

    void replace_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("out");
        QTest::newRow("placeholder") << "$NOME$ é sua vez de jogar!" << "$NOME$" << "Ana" << "Ana é sua vez de jogar!";
        QTest::newRow("every occurrence") << "a-b-c" << "-" << "+" << "a+b+c";
        // Matches are taken at positions 0 and 2, so four letters become two replacements.
        QTest::newRow("no overlap, left to right") << "aaaa" << "aa" << "b" << "bb";
        // The match at 0 uses up two letters; the single "a" left over is copied as it is.
        QTest::newRow("odd run") << "aaa" << "aa" << "b" << "ba";
        // Inserted text is not searched again. Each "x" becomes "xx" once, giving four letters;
        // searching the result again would never end.
        QTest::newRow("replacement holds the search") << "xx" << "x" << "xx" << "xxxx";
        QTest::newRow("absent") << "abc" << "z" << "y" << "abc";
        // An empty search leaves the input alone. QString::replace would instead insert the new
        // text around each character, so the case needs its own handling.
        QTest::newRow("empty search") << "abc" << "" << "y" << "abc";
    }
    void replace()
    {
        QFETCH(QString, in);
        QFETCH(QString, search);
        QFETCH(QString, with);
        QFETCH(QString, out);
        // The search is literal text, not a pattern, so the dollar signs in $NOME$ have no special
        // meaning.
        QCOMPARE(Text::replace(in, search, with), out);
    }
};

QTEST_GUILESS_MAIN(tst_MultiLanguage)
#include "tst_MultiLanguage.moc"
