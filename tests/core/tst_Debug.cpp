#include <QtTest>

#include <memory>
#include <vector>

#include "core/Debug.h"
#include "core/data/SiteUser.h"
#include "core/data/UserAccount.h"

namespace {
QStringList g_trace;
void captureTrace(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_trace << message;
}

struct FakeCard {
    QString code;
    QString getAsString() const { return code; }
};
} // namespace

class tst_Debug : public QObject
{
    Q_OBJECT
private slots:
    // Must run first: the log of a fresh process starts at line 0.
    void linesAreNumberedFromZero()
    {
        QCOMPARE(Debug::lineCount(), 0);
        Debug::print(QStringLiteral("primeira linha"));
        Debug::print(QStringLiteral("segunda"), QStringLiteral("Server"));
        QCOMPARE(Debug::traces(), QStringLiteral("0 primeira linha\n1 segunda\n"));
        QCOMPARE(Debug::lineCount(), 2);
    }

    void printCardsWritesEveryCodeInOrder()
    {
        const FakeCard a{QStringLiteral("A-C")}, b{QStringLiteral("JK")};
        const std::vector<FakeCard> values{a, b};
        const std::vector<const FakeCard *> pointers{&a, &b};
        const QList<std::shared_ptr<FakeCard>> shared{std::make_shared<FakeCard>(a), std::make_shared<FakeCard>(b)};

        const qint64 first = Debug::lineCount();
        Debug::printCards(values);
        Debug::printCards(pointers);
        Debug::printCards(shared);
        Debug::printCards(QStringList{QStringLiteral("A-C"), QStringLiteral("JK")});
        Debug::printCards(QStringList{});

        QString expected;
        for (int i = 0; i < 4; ++i)
            expected += QString::number(first + i) + QStringLiteral(" Card = A-C, JK, \n");
        expected += QString::number(first + 4) + QStringLiteral(" Card = \n");
        QVERIFY(Debug::traces().endsWith(expected));
    }

    // Passwords that the records take in never reach a log line, neither the kept log
    // nor the developer trace, even when a caller passes one by mistake.
    void passwordsOfRecordsAreBlankedOut()
    {
        Debug::clearSecrets();
        const SiteUser user(QVariantMap{{"username", "ana"}, {"password", "segredo123"}});
        const UserAccount account(QVariantMap{{"name", "ana"}, {"password", "segredo123456"}});
        Debug::addSecret(QStringLiteral("abc")); // too short: ordinary text stays

        g_trace.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureTrace);
        Debug::print(QStringLiteral("login ana segredo123 / conta segredo123456 / abc"));
        qInstallMessageHandler(previous);

        const QString line = Debug::traces().section(QLatin1Char('\n'), -2, -2);
        QVERIFY2(line.endsWith(QStringLiteral(" login ana *** / conta *** / abc")), qPrintable(line));
        QCOMPARE(g_trace, QStringList{line});

        // However many passwords other players' records bring, the user's own stays.
        for (int i = 0; i < 3 * Debug::MAX_SECRETS; ++i)
            UserAccount other(QVariantMap{{"name", "p"}, {"password", QStringLiteral("outra%1").arg(i)}});
        Debug::print(QStringLiteral("de novo segredo123"));
        QVERIFY(Debug::traces().endsWith(QStringLiteral(" de novo ***\n")));
        Debug::clearSecrets();
    }

    // A line written in place is the very line print() logs of its text: numbered,
    // handed to the trace, kept, cut at the end the writer returns, secrets blanked.
    void aLineWrittenInPlaceIsThePrintedLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("spare"); // characters the bound leaves unwritten
        QTest::addColumn<bool>("secret");
        QTest::newRow("exact size") << QStringLiteral("minha vez [2C],[AP]") << 0 << false;
        QTest::newRow("bound above the text") << QStringLiteral("minha vez [10O]") << 5 << false;
        QTest::newRow("empty text") << QString() << 3 << false;
        QTest::newRow("a secret in it") << QStringLiteral("senha segredo987 aqui") << 2 << true;
    }
    void aLineWrittenInPlaceIsThePrintedLine()
    {
        QFETCH(QString, text);
        QFETCH(int, spare);
        QFETCH(bool, secret);
        Debug::clearSecrets();
        if (secret)
            Debug::addSecret(QStringLiteral("segredo987"));
        g_trace.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureTrace);
        Debug::print(text);
        Debug::printWritten(text.size() + spare, [&text](QChar *out) { return std::copy(text.constBegin(), text.constEnd(), out); });
        qInstallMessageHandler(previous);
        Debug::clearSecrets();

        QCOMPARE(g_trace.size(), 2);
        const QString printed = g_trace.first().section(QLatin1Char(' '), 1);
        QCOMPARE(g_trace.last().section(QLatin1Char(' '), 1), printed);
        QCOMPARE(g_trace.last().section(QLatin1Char(' '), 0, 0).toLongLong(), Debug::lineCount() - 1);
        QCOMPARE(printed.contains(QStringLiteral("segredo987")), false);
        QVERIFY(Debug::traces().endsWith(g_trace.first() + QLatin1Char('\n') + g_trace.last() + QLatin1Char('\n')));
    }

    // The copy goes to the hook the ui installs; without one it does nothing.
    void copyTracesHandsTheLogToTheHook()
    {
        Debug::copyTraces(); // no hook yet
        QStringList copies;
        const Debug::CopyTracesHook previous = Debug::setCopyTracesHook([&](const QString &t) { copies << t; });
        QVERIFY(!previous);
        Debug::print(QStringLiteral("antes da cópia"));
        Debug::copyTraces();
        QCOMPARE(copies, QStringList{Debug::traces()});
        QVERIFY(Debug::setCopyTracesHook({}));
        Debug::copyTraces();
        QCOMPARE(copies.size(), 1);
    }

    // The kept log stays within its budget however long the run: the oldest lines go
    // first, whole, and the newest stay, in order and without a gap.
    void theLogKeepsItsNewestLinesWithinTheBudget_data()
    {
        QTest::addColumn<int>("lineLength");
        QTest::addColumn<int>("lines");
        QTest::newRow("short lines") << 90 << 30000;
        QTest::newRow("lines of a quarter budget") << int(Debug::TRACES_BUDGET / 4) << 20;
        QTest::newRow("lines beyond the budget") << int(Debug::TRACES_BUDGET * 2) << 3;
    }
    void theLogKeepsItsNewestLinesWithinTheBudget()
    {
        QFETCH(int, lineLength);
        QFETCH(int, lines);
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        Debug::print(QStringLiteral("a linha mais antiga"));
        for (int i = 0; i < lines; ++i)
            Debug::print(QString(lineLength, QLatin1Char('a' + i % 26)));
        Debug::print(QStringLiteral("a mais nova"));
        qInstallMessageHandler(previous);

        const QString &kept = Debug::traces();
        QVERIFY(kept.size() <= Debug::TRACES_BUDGET);
        QVERIFY(!kept.contains(QStringLiteral("a linha mais antiga")));
        QVERIFY(kept.endsWith(QString::number(Debug::lineCount() - 1) + QStringLiteral(" a mais nova\n")));
        const QStringList keptLines = kept.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!keptLines.isEmpty());
        qint64 number = Debug::lineCount() - keptLines.size();
        for (const QString &line : keptLines)
            QCOMPARE(line.section(QLatin1Char(' '), 0, 0).toLongLong(), number++);
        if (lineLength < Debug::TRACES_BUDGET / 2)
            QVERIFY(kept.size() >= Debug::TRACES_BUDGET / 2); // not emptied beyond need
    }
};

QTEST_GUILESS_MAIN(tst_Debug)
#include "tst_Debug.moc"
