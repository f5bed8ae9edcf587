/*
 * Helpers that put a text into a control so its change handlers always run, and cap an input box
 * by GBK byte length.
 */
#include "common/control_events.h"

#include "conventions/text_conventions.h"

namespace korvelin {

void put_text(QLineEdit* box, const QString& text) {
    // Qt emits no change signal for an unchanged text, so it is emitted by hand.
    if (box->text() == text) {
        emit box->textChanged(text);
        return;
    }
    box->setText(text);
}

void put_text(QComboBox* combo, const QString& text) {
    if (combo->currentText() == text) {
        emit combo->editTextChanged(text);
        emit combo->currentTextChanged(text);
        return;
    }
    combo->setEditText(text);
}

std::size_t gbk_byte_length(const QString& text) { return gbk_length(text.toStdString()); }

GbkByteLimitValidator::GbkByteLimitValidator(int max_bytes, QObject* parent)
    : QValidator(parent), max_bytes_(max_bytes) {}

QValidator::State GbkByteLimitValidator::validate(QString& input, int&) const {
    return gbk_byte_length(input) <= static_cast<std::size_t>(max_bytes_) ? Acceptable : Invalid;
}

void limit_gbk_bytes(QLineEdit* box, int max_bytes) {
    // The box owns the validator, so the validator is deleted with the box.
    box->setValidator(new GbkByteLimitValidator(max_bytes, box));
}

}  // namespace korvelin
