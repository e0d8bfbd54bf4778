#pragma once

#include <QString>
#include <QValidator>
#include <QObject>

namespace tolvane {

// What a platform's single-line edit control does with text that holds line
// breaks: of the text just put in (a paste, a drop, an assistive tool's
// insertion), only the part before its first carriage return or line feed is
// kept. The text around the insertion stays as it was. While `bypassed` is
// true (the program itself setting a text) every text is taken whole.
class FirstLineOfInsert final : public QValidator {
public:
    FirstLineOfInsert(QObject* parent, const bool& bypassed) : QValidator(parent), bypassed_(&bypassed) {}

    State validate(QString& text, int& caret) const override;

private:
    const bool* bypassed_;
    mutable QString accepted_;  // the field's text after the last change
};

}  // namespace tolvane
