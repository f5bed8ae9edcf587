#pragma once
// Small windows whose handlers write what happened into a shared journal, for the window tests.

#include <QFrame>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/widgets/window.h"

namespace korvelin::testing {

// What the probe windows did, in order ("created", "moved", "resized", "close_requested",
// "destroying", each prefixed with the window's tag).
QStringList& journal();

// A widget class known to forms only through the class registry.
class TestProbeWidget : public QFrame {
    Q_OBJECT
public:
    explicit TestProbeWidget(QWidget* parent = nullptr) : QFrame(parent) {}
};
void register_test_probe_widget();

class ProbeWindow : public Window {
    Q_OBJECT
public:
    explicit ProbeWindow(const QString& tag = QStringLiteral("probe"));

    // What the next created() / close_requested() do; reset for every test.
    static inline std::function<void(ProbeWindow&)> on_created;
    static inline bool allow_close = true;

protected:
    void created() override;
    bool close_requested() override;
    void destroying() override;
    void moved() override;
    void resized() override;

private:
    QString tag_;
};

// A second type, for modal and owner tests.
class OtherProbeWindow : public ProbeWindow {
    Q_OBJECT
public:
    OtherProbeWindow() : ProbeWindow(QStringLiteral("other")) {}
};

}  // namespace korvelin::testing
