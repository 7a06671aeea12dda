/*
 * Gathers a press in pending_ and hands it to last_ only once it has ended, so lastPress() stays
 * on the previous press meanwhile.
 */
#include "app/presslog.h"

#include "app/unit1.h"

namespace brenvik {

PressLog::PressLog(TForm1* form) : form_(form)
{
    setObjectName(QStringLiteral("PressLog"));
    form_->setPressObserver(this);
}

PressLog::~PressLog()
{
    // Leaves an observer set later by someone else in place.
    if (form_->pressObserver() == this) form_->setPressObserver(nullptr);
}

void PressLog::pressStarting(const FieldTexts& texts, char decimalMark, StartOptions& options)
{
    // last_ starts at serial 0, so the first press gets 1.
    pending_.start(last_.serial + 1, texts, decimalMark, options);
}

void PressLog::pressCompleted(const StartResult& result)
{
    pending_.complete(result);
    lastResults_ = result.texts;
    pressEnded();
}

void PressLog::pressFailed(const std::exception& error)
{
    pending_.fail(error);
    pressEnded();
}

void PressLog::pressEnded()
{
    last_ = pending_.take();
    emit recorded();
}

}  // namespace brenvik
