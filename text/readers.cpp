/*
 * Turns typed text into numbers and whole requests, handing back either the value or the reason
 * instead of throwing. Two basic readers judge a single text; readEntry adds the entry's name and
 * text to a failure, and the request readers go through their entries in a fixed order and stop at
 * the first that fails. The datasheet reader builds on the conditions and fit readers, so cells,
 * material, area and temperature follow the same rules in both places.
 */
#include "text/readers.h"

#include <algorithm>
#include <charconv>

#include "core/errors.h"
#include "text/numtext.h"

namespace brenvik {

// Handlers are tried in order, so EOverflow has to come before the general one, or a number too
// large could be reported as no number at all.
Result<double, ReadWhy> readNumber(std::string_view text, char decimalMark)
{
    try {
        return parseFieldNumber(text, decimalMark);
    } catch (const EOverflow&) {
        return ReadWhy{ReadWhy::Kind::TooLarge};
    } catch (const std::exception&) {  // EConvertError, the only other one it throws
        return ReadWhy{ReadWhy::Kind::NotANumber};
    }
}

Result<long, ReadWhy> readWholeNumber(std::string_view text, long lowest, long highest)
{
    const ReadWhy why{ReadWhy::Kind::NotWhole, lowest, highest};
    // Digits only: from_chars would take a leading '-'.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return why;
    // A digit string too long for a long leaves n at 0, which would pass the range test when
    // `lowest` is 0; that is why ec is checked as well. Leading zeros are accepted: "007" reads as
    // 7.
    long n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < lowest || n > highest) return why;
    return n;
}

namespace {

// Reads entry `name` of `texts` into `target` when given; the reason if it
// is not a number.
std::optional<EntryWhy> readEntry(const EntryTexts& texts, std::string_view name, char mark, double& target)
{
    // An absent entry is no failure: `target` keeps the default its owner gave it, as it also does
    // when the text cannot be read.
    const auto it = texts.find(name);
    if (it == texts.end()) return std::nullopt;
    const auto v = readNumber(it->second, mark);
    if (!v) return EntryWhy{std::string(name), it->second, v.why()};
    target = *v;
    return std::nullopt;
}

}  // namespace

Result<ConditionsRequest, EntryWhy> readConditionsRequest(const EntryTexts& texts, char mark)
{
    ConditionsRequest r;
    Material& m = r.conditions.material;
    // Read into a local because the request's Tc is written only when the entry was given; this 0
    // never reaches the request.
    double Tc = 0;
    for (const auto& [name, target] : {std::pair{"irradiance", &r.conditions.G}, {"cell-temperature", &Tc},
                                       {"eg-ref", &m.EgRef}, {"degdt", &m.dEgdT}, {"alpha-jsc", &m.alphaJsc}})
        if (auto why = readEntry(texts, name, mark, *target)) return *why;
    if (texts.count("cell-temperature")) r.conditions.Tc = Tc;
    if (const auto it = texts.find("cells"); it != texts.end()) {
        const auto n = readWholeNumber(it->second, 1, kMaxSeriesCells);
        if (!n) return EntryWhy{"cells", it->second, n.why()};
        r.conditions.cells = static_cast<int>(*n);
    }
    // Any of them translates, so that each value given is checked and shown
    // (the band gap and alpha_jsc alone leave the reference conditions, and
    // the figures, as they are).
    r.active = std::any_of(std::begin(kConditionEntries), std::end(kConditionEntries),
                           [&texts](const char* name) { return texts.count(name) > 0; });
    return r;
}

// A bad datasheet entry is reported before a bad condition, and S and T come last. Of the
// conditions only cells and material are carried over.
Result<Datasheet, EntryWhy> readDatasheetRequest(const EntryTexts& texts, std::string_view S, std::string_view T,
                                                 char mark)
{
    Datasheet d;
    for (std::size_t i = 0; i < kDatasheetOwnEntries; ++i)
        if (auto why = readEntry(texts, kDatasheetEntries[i].option, mark, d.*kDatasheetEntries[i].member)) return *why;
    const auto conditions = readConditionsRequest(texts, mark);
    if (!conditions) return conditions.why();
    d.cells = conditions->conditions.cells;
    d.material = conditions->conditions.material;
    const auto fit = readFitRequest(S, T, mark);
    if (!fit) return fit.why();
    d.S = fit->S;
    d.Tref = fit->T;
    return d;
}

// S and T are both required: an empty text goes to readNumber like any other, not skipped as an
// absent entry would be.
Result<FitRequest, EntryWhy> readFitRequest(std::string_view S, std::string_view T, char mark)
{
    FitRequest r;
    for (const auto& [name, text, target] : {std::tuple{"S", S, &r.S}, {"T", T, &r.T}}) {
        const auto v = readNumber(text, mark);
        if (!v) return EntryWhy{name, std::string(text), v.why()};
        *target = *v;
    }
    return r;
}

}  // namespace brenvik
