#pragma once
// Three behaviours of the controls that Qt does differently from what the windows expect, each
// solved here once:
//
//   // "item chosen": only the operator's choice, never addItem/setCurrentIndex from the program
//   on_item_chosen(combo, this, [this](int index) { crop_chosen(index); });
//
//   // putting a text into a box raises its text-changed event once, also when the text is the
//   // same as before (Qt emits nothing then)
//   put_text(control<QLineEdit>(u"编辑框_氮"_qs), stored_nitrogen);
//
//   // "text limit 18" counts GBK bytes (a Chinese character is 2), not characters
//   limit_gbk_bytes(control<QLineEdit>(u"编辑框_身份证"_qs), 18);
//   if (gbk_byte_length(box->text()) != 18) ...        // "exactly 18 bytes"

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QValidator>

#include <cstddef>

namespace korvelin {

// Connects handler(int index) to the combo's activated signal: raised when the operator picks an
// item (mouse or keyboard), not when the program adds items or sets the current one.
template <class Handler>
QMetaObject::Connection on_item_chosen(QComboBox* combo, const QObject* context, Handler handler) {
    return QObject::connect(combo, &QComboBox::activated, context, std::move(handler));
}

// Sets the text and raises textChanged exactly once, whether or not the text changed.
void put_text(QLineEdit* box, const QString& text);
// The same for an editable combo's edit text (editTextChanged and currentTextChanged, once each).
void put_text(QComboBox* combo, const QString& text);

// Length of a text in GBK bytes (characters GBK lacks count as one byte, as '?').
std::size_t gbk_byte_length(const QString& text);

// Refuses any edit that would make the box's text longer than max_bytes GBK bytes (typing and
// pasting alike; the text before the edit stays). Texts put by the program are not cut.
class GbkByteLimitValidator : public QValidator {
public:
    GbkByteLimitValidator(int max_bytes, QObject* parent);
    State validate(QString& input, int& pos) const override;
    int max_bytes() const { return max_bytes_; }

private:
    int max_bytes_;
};

// Installs a GbkByteLimitValidator of max_bytes on the box.
void limit_gbk_bytes(QLineEdit* box, int max_bytes);

}  // namespace korvelin
