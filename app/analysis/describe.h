// A control's name and description for assistive technology; the
// description is also its tooltip unless it has one.
#pragma once

#include <QString>
#include <QWidget>

namespace brenvik::analysis {

inline void describe(QWidget* control, const QString& name, const QString& description)
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
    if (control->toolTip().isEmpty()) control->setToolTip(description);
}

}  // namespace brenvik::analysis
