// The exact figures of a press's cell beside the legacy ones.
#pragma once

#include <QJsonObject>
#include <optional>
#include <ostream>
#include <string>

#include "cli/press.h"
#include "core/reference.h"

namespace brenvik::cli {

// Adds "reference" (and "reference_notes") once all seven fields were read,
// also when the press itself failed.
void addReferenceJson(QJsonObject& json, const PressOutcome& outcome);
void printReferencePlain(std::ostream& out, const PressOutcome& outcome, char decimalMark);

// The nine figures as JSON numbers (null where missing, with the reason in
// *notes when given), and as the plain block of "Name value unit" lines.
QJsonObject referenceJson(const ReferenceFigures& figures, QJsonObject* notes);
void printReferenceFigures(std::ostream& out, const ReferenceFigures& figures, char decimalMark,
                           const char* title = "Reference (exact solution of the same cell):");

// Why each missing figure is missing, "Vmp: ...; Imp: ..." (empty: none missing).
std::string referenceNotesText(const ReferenceFigures& figures);

// The batch table's reference columns: ",ref_Voc,...,ref_notes" (a row's
// cells: cli/rowwriter.h).
std::string referenceCsvHeader();

// The curve file's third column, "Jref": the exact current of the press's
// cell at each voltage of the sweep, or an empty cell where the cell's
// fields could not all be read or there is no exact current.
CurveColumn referenceColumn(const PressRecord& press);

}  // namespace brenvik::cli
