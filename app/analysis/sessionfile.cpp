/*
 * Writes a Session as indented JSON and reads it back. Most numbers travel as strings made by
 * exact and read by exactOf; counts, the version and the measured points are plain JSON numbers.
 * The reader checks format and version first, then the required pins, then family, measured and
 * shading where present, and the first wrong entry ends it with a translated message. Pins and the
 * family share insertPhysics and physicsOf for the cell model. A new entry needs its counterpart
 * on both sides.
 */
#include "app/analysis/sessionfile.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "core/fields.h"
#include "core/errors.h"
#include "text/numtext.h"
#include "text/readers.h"
#include "analysis/physics.h"
#include "app/analysis/translations.h"

namespace brenvik::analysis {

namespace {

// The context "SessionFile" has to equal the one in the QT_TRANSLATE_NOOP marks at the callers; a
// text marked under another context would not be found here and would stay untranslated.
QString said(const char* text) { return QCoreApplication::translate("SessionFile", text); }

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A family parameter's name in the file: the field's, or G and Tc.
QString parameterName(int parameter)
{
    // These two are tested first because any other parameter is used directly as an index into
    // kParameterFields.
    if (parameter == kFamilyIrradiance) return QStringLiteral("G");
    if (parameter == kFamilyCellTemperature) return QStringLiteral("Tc");
    return QLatin1String(kParameterFields[static_cast<std::size_t>(parameter)].name);
}

// The inverse of parameterName, found by trying every parameter, so the names are kept in one
// place. The comparison is case-sensitive, and -1 stands for an unknown name, which the family's
// reader refuses.
int parameterOf(const QString& name)
{
    for (int p = 0; p < kFamilyParameterCount; ++p)
        if (parameterName(p) == name) return p;
    return -1;
}

// A number written as its exact field text ("inf" for an infinite shunt).
QJsonValue exact(double v) { return qs(fieldTextFor(v, '.')); }

// The inverse of exact: only a string is taken, so a plain JSON number such as 0.5 is refused
// while "0.5" is read. The decimal mark is '.' here whatever mark a pin uses.
std::optional<double> exactOf(const QJsonValue& v)
{
    if (!v.isString()) return std::nullopt;
    const std::string text = v.toString().toStdString();
    // JSON numbers have no infinity, so it is written as this word and recognised before the
    // number parser sees it.
    if (text == "inf") return HUGE_VAL;
    const auto value = readNumber(text, '.');
    if (!value) return std::nullopt;
    return *value;
}

// The cell model beyond the fields as exact texts; plain: none written.
void insertPhysics(QJsonObject& into, const CellPhysics& p)
{
    // Leaving the entry out is how the file says "plain"; physicsOf answers a missing entry with
    // CellPhysics{}.
    if (p.plain()) return;
    into.insert("physics", QJsonObject{{"B", exact(p.breakdown.factor)}, {"VBR", exact(p.breakdown.voltage)},
                                       {"M", exact(p.breakdown.exp)}, {"Jo2", exact(p.diode2.Jo2)},
                                       {"n2", exact(p.diode2.n2)}, {"lowest", exact(p.lowest)}});
}

// The entry "physics" of `from` read back as the window's entries would be
// (absent: the plain model), or why not.
Result<CellPhysics, QString> physicsOf(const QJsonObject& from, const QString& where)
{
    // Only a missing entry means the plain model. One that is present but no object becomes an
    // empty object and fails below at its first name, for a pin as "pins.physics.B".
    if (!from.contains("physics")) return CellPhysics{};
    const QJsonObject o = from.value("physics").toObject();
    std::string texts[6];
    // The order of these names fixes the indices used below: 0 to 2 are the breakdown, 3 and 4 the
    // second diode, 5 the lowest voltage. PhysicsTexts takes them in another order, so a name
    // moved here must be moved there too.
    const char* names[6] = {"B", "VBR", "M", "Jo2", "n2", "lowest"};
    for (int k = 0; k < 6; ++k) {
        const QJsonValue v = o.value(QLatin1String(names[k]));
        if (!v.isString()) return said(QT_TRANSLATE_NOOP("SessionFile", "the entry \"%1\" is missing or not what it should be")).arg(where + ".physics." + names[k]);
        texts[k] = v.toString().toStdString();
    }
    const auto lowest = readNumber(texts[5], '.');
    const auto Jo2 = readNumber(texts[3], '.');
    // The file holds no switches, so both are worked out from the numbers: a Jo2 of 0 gives false,
    // and lowest gives true only below kSweepLowest. An unreadable text also gives true, so it
    // reaches readPhysics together with its switch set.
    const PhysicsTexts t{!Jo2 || *Jo2 != 0, texts[3], texts[4], texts[0], texts[1], texts[2],
                         !lowest || *lowest < kSweepLowest, texts[5]};
    auto read = readPhysics(t, '.');
    if (!read) return where + QStringLiteral(".physics: ") + messageString(read.why());
    return read.value();
}

// The entry is named by its path, such as "shading.Tc", so that the user can find it in the file.
QString bad(const QString& entry) { return said(QT_TRANSLATE_NOOP("SessionFile", "the entry \"%1\" is missing or not what it should be")).arg(entry); }

}  // namespace

// "pins" is written even when there are none, since the reader insists on the array; the other
// three parts appear only when the session has them.
QByteArray sessionJson(const Session& s)
{
    QJsonObject root{{"format", QLatin1String(kSessionFormat)}, {"version", kSessionVersion}};
    QJsonArray pins;
    for (const SessionPin& p : s.pins) {
        QJsonArray fields;
        for (const std::string& t : p.texts) fields.append(qs(t));
        // The texts are kept as they were typed, so "0,5" stays with its comma; the mark must go
        // along for them to be read the same way again.
        QJsonObject pin{{"fields", fields}, {"decimalMark", QString(QLatin1Char(p.decimalMark))}};
        insertPhysics(pin, p.physics);
        pins.append(pin);
    }
    root.insert("pins", pins);
    if (s.family) {
        const FamilyRange& r = s.family->range;
        QJsonObject base;
        for (const ParameterField& f : kParameterFields) base.insert(QLatin1String(f.name), exact(s.family->base.*f.member));
        QJsonObject family{{"parameter", parameterName(r.parameter)}, {"from", exact(r.from)},
                           {"to", exact(r.to)}, {"count", r.count}, {"logarithmic", r.logarithmic},
                           {"base", base}};
        insertPhysics(family, s.family->physics);
        root.insert("family", family);
    }
    if (s.measured) {
        QJsonArray points;
        for (std::size_t k = 0; k < s.measured->points.size(); ++k)
            points.append(QJsonArray{s.measured->points[k].V, s.measured->points[k].I,
                                     static_cast<qint64>(k < s.measured->lines.size() ? s.measured->lines[k] : 0)});
        root.insert("measured", QJsonObject{{"name", qs(s.measured->name)}, {"points", points}});
    }
    if (s.shading) {
        const SessionShading& sh = *s.shading;
        QJsonArray groups, irradiance;
        for (int n : sh.layout.groups) groups.append(n);
        for (double G : sh.irradiance) irradiance.append(exact(G));
        QJsonObject shading{{"cells", sh.layout.cells}, {"groups", groups}, {"bypassVoltage", exact(sh.layout.bypassVoltage)},
                            {"irradiance", irradiance}};
        // No entry means no temperature was set, and the reader then leaves it unset too.
        if (sh.Tc) shading.insert("Tc", exact(*sh.Tc));
        root.insert("shading", shading);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Either the whole session comes back or only a reason, never a part of one. Entries with unknown
// names are passed over. The checks here are mostly of presence and type; whether a range, a count
// or a layout makes sense is not judged.
Result<Session, QString> readSessionJson(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return said(QT_TRANSLATE_NOOP("SessionFile", "it is not a saved session (not a JSON object)"));
    const QJsonObject root = doc.object();
    // Tested before the version, so that another program's JSON with a high version number is not
    // reported as a newer session.
    if (root.value("format").toString() != QLatin1String(kSessionFormat))
        return said(QT_TRANSLATE_NOOP("SessionFile", "it is not a saved session of this window (no format \"%1\")")).arg(QLatin1String(kSessionFormat));
    const QJsonValue version = root.value("version");
    // The version must be a whole number from 1 up: 1.5, 0 and a missing entry are all refused
    // here, while 2 passes and is then reported as newer, kSessionVersion being 1.
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) || version.toDouble() < 1)
        return bad(QStringLiteral("version"));
    if (version.toDouble() > kSessionVersion)
        return said(QT_TRANSLATE_NOOP("SessionFile", "it was saved by a newer version of the program (session version %1)")).arg(version.toDouble());
    Session s;
    if (!root.value("pins").isArray()) return bad(QStringLiteral("pins"));
    for (const QJsonValue& p : root.value("pins").toArray()) {
        const QJsonArray fields = p.toObject().value("fields").toArray();
        const QString mark = p.toObject().value("decimalMark").toString();
        // An element that is no object yields an empty field list and so fails on the count.
        if (fields.size() != kFieldCount || (mark != "." && mark != ",")) return bad(QStringLiteral("pins"));
        SessionPin pin;
        // The mark is known to be "." or "," by now, so it has a first character and that fits in
        // one byte.
        pin.decimalMark = mark.at(0).toLatin1();
        for (int k = 0; k < kFieldCount; ++k) {
            if (!fields[k].isString()) return bad(QStringLiteral("pins"));
            pin.texts[static_cast<std::size_t>(k)] = fields[k].toString().toStdString();
        }
        const auto physics = physicsOf(p.toObject(), QStringLiteral("pins"));
        if (!physics) return physics.why();
        pin.physics = physics.value();
        s.pins.push_back(pin);
    }
    if (root.contains("family")) {
        const QJsonObject f = root.value("family").toObject();
        SessionFamily family;
        family.range.parameter = parameterOf(f.value("parameter").toString());
        const auto from = exactOf(f.value("from")), to = exactOf(f.value("to"));
        const QJsonValue count = f.value("count");
        if (family.range.parameter < 0 || !from || !to || !count.isDouble() || !f.value("logarithmic").isBool())
            return bad(QStringLiteral("family"));
        family.range.from = *from;
        family.range.to = *to;
        // toInt(-1) turns a number that is no whole int, such as 2.5, into -1, which is stored as
        // it is.
        family.range.count = count.toInt(-1);
        family.range.logarithmic = f.value("logarithmic").toBool();
        const QJsonObject base = f.value("base").toObject();
        // Every field of the base cell is required; the message names the one that failed.
        for (const ParameterField& field : kParameterFields) {
            const auto v = exactOf(base.value(QLatin1String(field.name)));
            if (!v) return bad(QStringLiteral("family.base.%1").arg(QLatin1String(field.name)));
            family.base.*field.member = *v;
        }
        const auto physics = physicsOf(f, QStringLiteral("family"));
        if (!physics) return physics.why();
        family.physics = physics.value();
        s.family = family;
    }
    if (root.contains("measured")) {
        const QJsonObject m = root.value("measured").toObject();
        SessionMeasured measured;
        if (!m.value("name").isString() || !m.value("points").isArray()) return bad(QStringLiteral("measured"));
        measured.name = m.value("name").toString().toStdString();
        for (const QJsonValue& p : m.value("points").toArray()) {
            const QJsonArray point = p.toArray();
            // An element that is no array becomes an empty one and is refused by its size.
            if (point.size() != 3 || !point[0].isDouble() || !point[1].isDouble() || !point[2].isDouble())
                return bad(QStringLiteral("measured.points"));
            measured.points.push_back({point[0].toDouble(), point[1].toDouble()});
            // Pushed together with the point, so both lists have the same length after reading.
            measured.lines.push_back(static_cast<long>(point[2].toInteger()));
        }
        s.measured = measured;
    }
    if (root.contains("shading")) {
        const QJsonObject sh = root.value("shading").toObject();
        SessionShading shading;
        const QJsonValue cells = sh.value("cells");
        const auto vf = exactOf(sh.value("bypassVoltage"));
        if (!cells.isDouble() || !vf || !sh.value("groups").isArray() || !sh.value("irradiance").isArray())
            return bad(QStringLiteral("shading"));
        shading.layout.cells = cells.toInt(-1);
        shading.layout.bypassVoltage = *vf;
        // Any groups a new SessionShading starts with must go first, or the file's would be
        // appended to them.
        shading.layout.groups.clear();
        for (const QJsonValue& g : sh.value("groups").toArray()) {
            if (!g.isDouble()) return bad(QStringLiteral("shading.groups"));
            shading.layout.groups.push_back(g.toInt(-1));
        }
        for (const QJsonValue& G : sh.value("irradiance").toArray()) {
            const auto v = exactOf(G);
            if (!v) return bad(QStringLiteral("shading.irradiance"));
            shading.irradiance.push_back(*v);
        }
        if (sh.contains("Tc")) {
            shading.Tc = exactOf(sh.value("Tc"));
            // Tc may be absent, but one that is present and unreadable is an error rather than
            // being taken as unset.
            if (!shading.Tc) return bad(QStringLiteral("shading.Tc"));
        }
        s.shading = shading;
    }
    return s;
}

}  // namespace brenvik::analysis
