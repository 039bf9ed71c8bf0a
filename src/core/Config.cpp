/*
 * Reads and writes the app's tunables by name through one table that ties each name to a typed
 * address and a default. A write looks the row up, converts the text according to the row's kind
 * and stores it only if it fits; a read goes the same way back, but computes the
 * orientation-dependent and speed-scaled values afresh. The animation factor is shared by the four
 * scaled times and is set apart from the table, by loadAnimationSpeed or setAnimationSpeed.
 */
#include "core/Config.h"

#include "core/Debug.h"
#include "core/Global.h"
#include "core/SharedObjectManager.h"

#include <cmath>
#include <limits>

namespace {

// Decides both the C++ type behind a row's target and how it is read: Oriented is a double and
// Scaled an int base, yet neither is returned as stored.
enum class Kind { UInt, Int, Real, Text, Oriented, Scaled };

// One row of the table. The target is untyped, so its kind must match the real type of the
// variable; the casts below check nothing.
struct Tunable {
    const char *name;
    Kind kind;
    void *target;     // the value (for Scaled: its base); null for Oriented
    double defaultNumber;
};

// Values written to the orientation-dependent tunables; accepted and kept, but the
// reads keep answering by orientation.
double g_orientedWrites[5] = {};

// Built on the first call and kept for the whole run, so pointers to its rows stay valid. Row
// order is also the order tunableNames() reports.
const QList<Tunable> &tunables()
{
    static const QList<Tunable> list = {
        {"CONFIG_TIME_TO_BUY_CARD", Kind::UInt, &Config::CONFIG_TIME_TO_BUY_CARD, 30},
        {"CONFIG_TIME_TO_DISCARD_CARD", Kind::UInt, &Config::CONFIG_TIME_TO_DISCARD_CARD, 60},
        {"CONFIG_POINTS_GAME_OVER_MISSING_POINTS_TIME", Kind::Int, &Config::CONFIG_POINTS_GAME_OVER_MISSING_POINTS_TIME, 8000},
        {"APP_VERSION", Kind::Text, &Config::APP_VERSION, 0},
        {"ROBOT_TIME_STEP", Kind::Int, &Config::ROBOT_TIME_STEP, 1500},
        {"TUTORIAL_TIME_BUY_STEP", Kind::Int, &Config::TUTORIAL_TIME_BUY_STEP, 10000},
        {"TUTORIAL_TIME_PUT_GAME_OR_DISCARD_STEP", Kind::Int, &Config::TUTORIAL_TIME_PUT_GAME_OR_DISCARD_STEP, 30000},
        {"TUTORIAL_TIME_PUT_GAME_OR_DISCARD_STEP_SECOND_CHANCE", Kind::Int, &Config::TUTORIAL_TIME_PUT_GAME_OR_DISCARD_STEP_SECOND_CHANCE, 10000},
        {"CONFIG_TABLE_GAMES_Y_PERCENT", Kind::Oriented, &g_orientedWrites[0], 0},
        {"CONFIG_TABLE_GAMES_WIDTH_PERCENT", Kind::Real, &Config::CONFIG_TABLE_GAMES_WIDTH_PERCENT, 0.9},
        {"CONFIG_TABLE_GAMES_HEIGHT_PERCENT", Kind::Oriented, &g_orientedWrites[1], 0},
        {"CONFIG_TABLE_OPPONENT_GAMES_Y_PERCENT", Kind::Oriented, &g_orientedWrites[2], 0},
        {"CONFIG_TABLE_OPPONENT_GAMES_HEIGHT_PERCENT", Kind::Oriented, &g_orientedWrites[3], 0},
        {"CONFIG_TABLE_GARBAGE_WIDTH_PERCENT", Kind::Real, &Config::CONFIG_TABLE_GARBAGE_WIDTH_PERCENT, 0.9},
        {"CONFIG_TABLE_GARBAGE_HEIGHT_PERCENT", Kind::Real, &Config::CONFIG_TABLE_GARBAGE_HEIGHT_PERCENT, 0.12},
        {"CONFIG_GARBAGE_X_PERCENT", Kind::Oriented, &g_orientedWrites[4], 0},
        {"CONFIG_GARBAGE_Y_PERCENT", Kind::Real, &Config::CONFIG_GARBAGE_Y_PERCENT, 0.43},
        {"CONFIG_MAX_BADWORDS_NUNMBER", Kind::Real, &Config::CONFIG_MAX_BADWORDS_NUNMBER, 2},
        {"CONFIG_BLOCK_CHAT_TIME", Kind::Real, &Config::CONFIG_BLOCK_CHAT_TIME, 10800000},
        {"CONFIG_BLOCK_CHAT_OPEN_TIME", Kind::Real, &Config::CONFIG_BLOCK_CHAT_OPEN_TIME, 2000},
        {"CONFIG_MOUNT_X_PERCENT", Kind::Real, &Config::CONFIG_MOUNT_X_PERCENT, 0.13},
        {"CONFIG_MOUNT_Y_PERCENT", Kind::Real, &Config::CONFIG_MOUNT_Y_PERCENT, 0.43},
        {"CONFIG_TABLE_SETTINGS_ANIMATION_TIME", Kind::Real, &Config::CONFIG_TABLE_SETTINGS_ANIMATION_TIME, 0.3},
        {"CONFIG_THEME_VOLUME", Kind::Real, &Config::CONFIG_THEME_VOLUME, 0.4},
        {"CONFIG_CARD_TO_GARBAGE_TIME", Kind::Scaled, &Config::CONFIG_CARD_TO_GARBAGE_TIME_BASE, 300},
        {"CONFIG_DISTRIBUTE_CARD_TIME", Kind::Scaled, &Config::CONFIG_DISTRIBUTE_CARD_TIME_BASE, 450},
        {"CONFIG_REORGANIZE_CARDS", Kind::Scaled, &Config::CONFIG_REORGANIZE_CARDS_BASE, 300},
        {"CONNECTION_TIMEOUT", Kind::Real, &Config::CONNECTION_TIMEOUT, 10000},
        {"CONFIG_INSERT_CARD_ON_TABLE", Kind::Scaled, &Config::CONFIG_INSERT_CARD_ON_TABLE_BASE, 150},
        {"CONFIG_INACTIVITY_TIMEOUT", Kind::Real, &Config::CONFIG_INACTIVITY_TIMEOUT, 30000},
    };
    return list;
}

// Exact, case-sensitive search from the top; null when no row has the name.
const Tunable *find(const QString &name)
{
    for (const Tunable &t : tunables()) {
        if (name == QLatin1String(t.name))
            return &t;
    }
    return nullptr;
}

} // namespace

// Worked out at each call, so a changed stage size shows at the next read. A square stage counts
// as portrait.
bool Config::landscape()
{
    return Global::WIDTH > Global::HEIGHT;
}

double Config::CONFIG_TABLE_GAMES_Y_PERCENT() { return landscape() ? 0.6 : 0.52; }
double Config::CONFIG_TABLE_GAMES_HEIGHT_PERCENT() { return landscape() ? 0.31 : 0.41; }
double Config::CONFIG_TABLE_OPPONENT_GAMES_Y_PERCENT() { return landscape() ? 0.06 : 0.04; }
double Config::CONFIG_TABLE_OPPONENT_GAMES_HEIGHT_PERCENT() { return landscape() ? 0.19 : 0.25; }
double Config::CONFIG_GARBAGE_X_PERCENT() { return landscape() ? 0.28 : 0.33; }

// Cuts toward zero: base 150 at factor 0.5 gives 75, base 333 gives 166. The limits are tested
// before the cast because converting a double outside int's range is undefined behaviour.
int Config::scaled(int base)
{
    const double v = std::trunc(double(base) * s_animationFactor);
    if (!std::isfinite(v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

int Config::CONFIG_CARD_TO_GARBAGE_TIME() { return scaled(CONFIG_CARD_TO_GARBAGE_TIME_BASE); }
int Config::CONFIG_DISTRIBUTE_CARD_TIME() { return scaled(CONFIG_DISTRIBUTE_CARD_TIME_BASE); }
int Config::CONFIG_REORGANIZE_CARDS() { return scaled(CONFIG_REORGANIZE_CARDS_BASE); }
int Config::CONFIG_INSERT_CARD_ON_TABLE() { return scaled(CONFIG_INSERT_CARD_ON_TABLE_BASE); }

// Replaces whatever factor was in force, even when nothing usable is stored.
void Config::loadAnimationSpeed()
{
    const QVariant stored = SharedObjectManager::getData(SharedObjectManager::SHARED_CARDS_SPEED);
    double factor = 1.0;
    bool numeric = false;
    // Only real number types count: a stored text "0" or a bool leaves the factor at 1 instead of
    // being converted.
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        numeric = true;
        break;
    default:
        break;
    }
    if (numeric) {
        const double v = stored.toDouble();
        if (v == 0)
            factor = 3.0;
        else if (v == 2)
            factor = 0.5;
    }
    s_animationFactor = factor;
}

// Changes the factor in memory only and doesn't store it. Zero is accepted and makes all four
// scaled times 0; a refused value leaves the former factor.
void Config::setAnimationSpeed(double factor)
{
    if (!std::isfinite(factor) || factor < 0) {
        Debug::print(QStringLiteral("config: animation speed ") + QString::number(factor) + QStringLiteral(" refused"));
        return;
    }
    s_animationFactor = factor;
}

double Config::animationSpeed()
{
    return s_animationFactor;
}

QStringList Config::tunableNames()
{
    QStringList names;
    for (const Tunable &t : tunables())
        names << QLatin1String(t.name);
    return names;
}

bool Config::hasTunable(const QString &name)
{
    return find(name) != nullptr;
}

QVariant Config::tunable(const QString &name)
{
    const Tunable *t = find(name);
    if (!t)
        return QVariant();
    switch (t->kind) {
    case Kind::UInt: return QVariant(*static_cast<uint *>(t->target));
    case Kind::Int: return QVariant(*static_cast<int *>(t->target));
    case Kind::Real: return QVariant(*static_cast<double *>(t->target));
    case Kind::Text: return QVariant(*static_cast<QString *>(t->target));
    case Kind::Scaled: return QVariant(scaled(*static_cast<int *>(t->target)));
    // The row's target holds only the last written number, so the name picks the function to ask.
    // The final return serves the one name left; another Oriented row would need its own test
    // before it.
    case Kind::Oriented:
        if (name == QLatin1String("CONFIG_TABLE_GAMES_Y_PERCENT")) return CONFIG_TABLE_GAMES_Y_PERCENT();
        if (name == QLatin1String("CONFIG_TABLE_GAMES_HEIGHT_PERCENT")) return CONFIG_TABLE_GAMES_HEIGHT_PERCENT();
        if (name == QLatin1String("CONFIG_TABLE_OPPONENT_GAMES_Y_PERCENT")) return CONFIG_TABLE_OPPONENT_GAMES_Y_PERCENT();
        if (name == QLatin1String("CONFIG_TABLE_OPPONENT_GAMES_HEIGHT_PERCENT")) return CONFIG_TABLE_OPPONENT_GAMES_HEIGHT_PERCENT();
        return CONFIG_GARBAGE_X_PERCENT();
    }
    return QVariant();
}

Config::WriteResult Config::setTunable(const QString &name, const QString &value)
{
    const Tunable *t = find(name);
    if (!t)
        return WriteResult::UnknownName;
    // Handled before the number parsing, which would refuse a version text such as "1.3.3".
    if (t->kind == Kind::Text) {
        *static_cast<QString *>(t->target) = value;
        return WriteResult::Written;
    }

    double number = 0;
    // "false" skips the parsing and leaves number at 0. Empty text is no number and is refused.
    if (value != QLatin1String("false")) {
        bool ok = false;
        number = value.toDouble(&ok);
        if (!ok || !std::isfinite(number)) {
            Debug::print(QStringLiteral("config: ") + name + QStringLiteral(" keeps its value: the value ") + value + QStringLiteral(" is not a finite number"));
            return WriteResult::Refused;
        }
    }
    // Logs the reason and yields Refused, so a case can leave in one statement before anything is
    // stored.
    const auto refuse = [&](const char *why) {
        Debug::print(QStringLiteral("config: ") + name + QStringLiteral(" keeps its value: the value ") + value + QStringLiteral(" ") + why);
        return WriteResult::Refused;
    };
    switch (t->kind) {
    case Kind::UInt: {
        // The fraction goes before the test: "30.9" is stored as 30, while "0.9" becomes 0 and is
        // refused, as is "false".
        const double whole = std::trunc(number);
        // The unsigned tunables are the two turn times: a turn of no time at all would
        // arm its warnings before the turn starts.
        if (whole <= 0)
            return refuse("is not above 0");
        if (whole > double(std::numeric_limits<uint>::max()))
            return refuse("is out of range");
        *static_cast<uint *>(t->target) = uint(whole);
        break;
    }
    case Kind::Int:
    case Kind::Scaled: {
        // Negative values pass here: "-5.7" is stored as -5. For a scaled tunable this is the new
        // base, which the factor still multiplies at each read.
        const double whole = std::trunc(number);
        if (whole > double(std::numeric_limits<int>::max()) || whole < double(std::numeric_limits<int>::min()))
            return refuse("is out of range");
        *static_cast<int *>(t->target) = int(whole);
        break;
    }
    // Fractions are kept and no range is checked, so a percentage above 1 or below 0 is stored as
    // given.
    case Kind::Real:
    case Kind::Oriented:
        *static_cast<double *>(t->target) = number;
        break;
    // Text has already returned above; the label keeps the switch complete over the kinds.
    case Kind::Text:
        break;
    }
    return WriteResult::Written;
}

// Takes the defaults from the table, not from the initialisers in the class, so a changed default
// has to be entered in both places.
void Config::resetToDefaults()
{
    for (const Tunable &t : tunables()) {
        switch (t.kind) {
        case Kind::UInt: *static_cast<uint *>(t.target) = uint(t.defaultNumber); break;
        case Kind::Int:
        case Kind::Scaled: *static_cast<int *>(t.target) = int(t.defaultNumber); break;
        case Kind::Real:
        case Kind::Oriented: *static_cast<double *>(t.target) = t.defaultNumber; break;
        // The default column holds only numbers, so the text default is spelt out here.
        case Kind::Text: *static_cast<QString *>(t.target) = QStringLiteral("1.3.3"); break;
        }
    }
    // The stored card speed isn't consulted; loadAnimationSpeed() must run again to bring it back.
    s_animationFactor = 1.0;
}
