#include "cli/reference.h"

namespace brenvik::cli {

void addReferenceJson(QJsonObject&, const PressOutcome&) {}
void printReferencePlain(std::ostream&, const PressOutcome&) {}
std::string referenceCsvHeader() { return {}; }
std::string referenceCsvCells(const PressOutcome&) { return {}; }
void ReferenceColumn::prepare(const FieldTexts&, char) {}
std::string ReferenceColumn::text(double) const { return {}; }

}  // namespace brenvik::cli
