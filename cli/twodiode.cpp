/*
 * Turns the options --Jo2 and --n2 into a second diode and carries it through to the JSON.
 * Conflicts are judged mostly from which options are present; the numbers themselves are read
 * separately, then moved to the operating conditions. The typed diode is kept beside the
 * translated one, since the output shows both.
 */
#include "cli/twodiode.h"

#include "cli/echo.h"
#include "text/conditionstext.h"
#include "text/message.h"
#include "text/numtext.h"
#include "text/readers.h"

namespace brenvik::cli {

bool isTwoDiodeOption(std::string_view name) { return name == "Jo2" || name == "n2"; }

std::optional<UsageError> twoDiodeConflict(const Options& o)
{
    const bool jo2 = o.diode2.count("Jo2") > 0, n2 = o.diode2.count("n2") > 0;
    const bool fitTwo = o.fit && o.model && *o.model == "two-diode";
    // Tested first, so below this line a given --model implies --fit.
    if (o.model && !o.fit) return UsageError{"--model needs --fit"};
    if (o.model && *o.model != "two-diode" && *o.model != "single-diode")
        return UsageError{"--model takes single-diode or two-diode; got '" + escapeForTerminal(*o.model) + "'"};
    if (o.freeN && !fitTwo) return UsageError{"--free-n needs --fit and --model two-diode"};
    // fitTwo plays no part here: a typed Jo2 is refused even under a two-diode fit, where --n2 is
    // let through.
    if (jo2 && (o.fit || o.fromDatasheet))
        return UsageError{"--Jo2 is a cell's second diode: a fit finds it with --model two-diode, a datasheet gives "
                          "none"};
    // A batch's --n2 may be the n2 of its rows' Jo2 column (checked with the columns).
    const bool rows = o.batch || !o.vary.empty();
    if (n2 && !jo2 && !fitTwo && !rows) return UsageError{"--n2 needs --Jo2 (or --fit with --model two-diode)"};
    return std::nullopt;
}

Result<std::optional<SecondDiode>, UsageError> readTwoDiode(const Options& o, char mark)
{
    // Both options are read before --Jo2 is looked for, so a malformed --n2 is an error even when
    // no diode results.
    const auto d = readSecondDiodeOptions(o, mark);
    if (!d) return d.why();
    // Presence decides, not value: --Jo2 0 still yields a diode.
    if (!o.diode2.count("Jo2")) return std::optional<SecondDiode>{};
    return std::optional<SecondDiode>{*d};
}

Result<SecondDiode, UsageError> readSecondDiodeOptions(const Options& o, char mark)
{
    SecondDiode d;
    for (const auto& [name, member] : {std::pair{"Jo2", &SecondDiode::Jo2}, {"n2", &SecondDiode::n2}}) {
        const auto it = o.diode2.find(name);
        if (it == o.diode2.end()) continue;
        const auto v = readNumber(it->second, mark);
        if (!v) return entryUsageError(EntryWhy{name, it->second, v.why()});
        d.*member = *v;
    }
    return d;
}

Result<SecondDiode, std::string> secondDiodeAtConditions(const SecondDiode& typed, const std::optional<CellParameters>& cell,
                                                         const ConditionsOutcome* translated, char mark)
{
    if (!translated || !cell || !translated->cell) return typed;
    // Pass the typed diode, not a translated one, or Jo2 would be scaled twice. With Tc equal to
    // the cell's T the factor is 1 and Jo2 stays as typed.
    const auto d = secondDiodeAt(*cell, typed, translated->conditions);
    if (!d) return messageText(conditionsMessage(d.why(), *cell, mark));
    return *d;
}

void addTwoDiodeJson(QJsonObject& json, const SecondDiode& typed, const std::optional<SecondDiode>& translated)
{
    json["model"] = QStringLiteral("two-diode");
    // toObject gives a copy, which must be stored back; entries already in it survive.
    QJsonObject parameters = json["parameters"].toObject();
    parameters["Jo2"] = jsonNumber(typed.Jo2);
    parameters["n2"] = jsonNumber(typed.n2);
    json["parameters"] = parameters;
    if (translated && json["conditions"].isObject()) {
        QJsonObject conditions = json["conditions"].toObject();
        conditions["Jo2"] = jsonNumber(translated->Jo2);
        conditions["n2"] = jsonNumber(translated->n2);
        json["conditions"] = conditions;
    }
}

}  // namespace brenvik::cli
