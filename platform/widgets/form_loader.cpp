#include "platform/widgets/form_loader.h"

#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QTextDocument>
#include <QUiLoader>
#include <QWidget>

#include "platform/widgets/combo_box_choice.h"
#include "platform/widgets/dialog_combo_box.h"
#include "platform/widgets/grid_widget.h"
#include "platform/widgets/picture_button.h"

namespace korvelin {

namespace {

QHash<QString, WidgetFactory>& factories() {
    static QHash<QString, WidgetFactory> registry;
    return registry;
}

// The platform's own controls that any form may name. Registered here, at the first form, so
// that every program loading forms links them (a registration only in their own files would be
// dropped from the static library when no code names the class).
void register_platform_widgets() {
    static const bool registered = [] {
        register_picture_button();
        register_dialog_combo_box();
        register_grid_widget();
        return true;
    }();
    (void)registered;
}

QString& form_error() {
    static QString error;
    return error;
}

class RegistryUiLoader final : public QUiLoader {
public:
    QWidget* createWidget(const QString& class_name, QWidget* parent, const QString& name) override {
        const auto it = factories().constFind(class_name);
        if (it != factories().constEnd()) {
            QWidget* w = (*it)(parent);
            if (w) {
                w->setObjectName(name);
                return w;
            }
        }
        return QUiLoader::createWidget(class_name, parent, name);
    }
};

// A label guesses from its text whether it is markup: a shop name saved as "<b>批发</b>", or a
// farmer's or product's name holding "<", would show bold without its tags, or not at all, while
// the receipt prints it as typed. The forms' labels take the shop's, the operators' and the
// farmers' texts, so every one of them shows its text as it stands; a label designed with markup
// in its text (or with its format set in the form) keeps it.
void show_texts_as_typed(QWidget& root) {
    for (QLabel* label : root.findChildren<QLabel*>())
        if (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()))
            label->setTextFormat(Qt::PlainText);
}

}  // namespace

void register_widget_class(const QString& class_name, WidgetFactory factory) {
    factories().insert(class_name, std::move(factory));
}

bool is_widget_class_registered(const QString& class_name) {
    return factories().contains(class_name);
}

QString form_path(const QString& name) {
    if (name.startsWith(QLatin1Char(':')) || name.startsWith(QLatin1Char('/'))) return name;
    return QStringLiteral(":/forms/") + name +
           (name.endsWith(QStringLiteral(".ui")) ? QString() : QStringLiteral(".ui"));
}

QWidget* load_form(const QString& name, QWidget* parent) {
    register_platform_widgets();
    form_error().clear();
    QFile file(form_path(name));
    if (!file.open(QIODevice::ReadOnly)) {
        form_error() = QStringLiteral("form %1 not found").arg(file.fileName());
        qWarning("%s", qUtf8Printable(form_error()));
        return nullptr;
    }
    RegistryUiLoader loader;
    QWidget* root = loader.load(&file, parent);
    if (!root) {
        form_error() = QStringLiteral("form %1 could not be read: %2")
                           .arg(file.fileName(), loader.errorString());
        qWarning("%s", qUtf8Printable(form_error()));
        return nullptr;
    }
    for (QComboBox* combo : root->findChildren<QComboBox*>())
        if (combo->isEditable()) choose_from_list_only(combo);
    show_texts_as_typed(*root);
    return root;
}

QString last_form_error() { return form_error(); }

}  // namespace korvelin
