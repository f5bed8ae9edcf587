#pragma once
// A fresh program folder, scripted dialogs and a soil test window, with helpers that answer the
// window's notices and confirmations and fill the sales database's farmers table.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QString>

#include <functional>
#include <string>

#include "conventions/date_texts.h"
#include "common/program_state.h"
#include "data/database_files.h"
#include "formula/soil_test_window.h"
#include "platform/database/database_connection.h"
#include "platform/widgets/window_manager.h"
#include "support/scripted_responder.h"
#include "support/temp_program_folder.h"

namespace korvelin::testing {

struct StoredPlot {
    QString id_card, name, plot, nitrogen, phosphorus, potassium;
};

class SoilTestWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Opens the window (not modal) and returns it.
    SoilTestWindow* open_window();
    // Adds a farmer's plot to nhzl and returns its ID.
    long long store_plot(const StoredPlot& plot);
    // Number of nhzl rows, and one field of the row with that ID.
    int plot_rows();
    QString plot_field(long long id, const QString& field);

    // The text of the notice `action` shows (the notice is closed), or "<none>" when it shows none.
    QString notice_of(const std::function<void()>& action);
    // Runs `action`, answering the confirm dialog it opens with 确定 (yes) or 取消.
    void confirming(bool yes, const std::function<void()>& action);

    QLineEdit* box(const char* name) { return window->control<QLineEdit>(QString::fromUtf8(name)); }
    void type(const char* name, const QString& text) { box(name)->setText(text); }
    // Replaces the box's text from the keyboard, as the operator does (select all, then type or
    // delete), so validators and limits apply.
    void retype(const char* name, const QString& text);
    // The four result boxes' texts joined by "|", and whether 选择肥料配方 can be pressed.
    std::string result_texts();
    bool choose_formula_enabled();
    void search(const QString& text);
    void press_compute();
    // Everything 计算 needs for a new farmer whose search found nothing (confirmed).
    void fill_new_farmer();

    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    TempProgramFolder folder;
    ScriptedResponder dialogs;
    DatabaseConnection db;
    SoilTestWindow* window = nullptr;
    int homes_opened = 0;
    int program_ends = 0;
};

}  // namespace korvelin::testing
