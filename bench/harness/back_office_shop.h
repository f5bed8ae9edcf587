#pragma once
// A shop with many movement records and products for the back office benchmarks: a temporary
// program folder filled in one transaction, an administrator logged in, dialogs answered without
// a person (a file asked for is `export_path`) and notice windows closed as soon as they open.

#include <QDate>
#include <QString>
#include <QStringList>

#include <string>

#include "common/notice_dialogs.h"
#include "common/program_state.h"
#include "data/database_files.h"
#include "harness/unattended_dialogs.h"
#include "platform/database/database_connection.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/window_manager.h"
#include "support/temp_program_folder.h"

namespace korvelin::bench {

struct BackOfficeShop {
    testing::TempProgramFolder folder;
    UnattendedDialogs responder;
    int listener = 0;
    bool ok = false;

    // `records` xsjl rows, all dated today (so the default date range shows them all), and
    // `products` rows of the catalogue.
    BackOfficeShop(int records, int products) {
        set_dialog_responder(&responder);
        listener = WindowManager::instance().add_open_listener([](Window& w) {
            if (qobject_cast<NoticeDialog*>(&w) || qobject_cast<ConfirmDialog*>(&w)) w.close_window();
        });
        state().shell.database_file = kSalesDatabaseFile;
        state().session.current_operator = QStringLiteral("张三");
        state().session.current_permission = QStringLiteral("管理员");
        DatabaseConnection conn;
        if (!folder.ok() || !conn.connect(folder.sales_database(), kDatabasePassword) || !conn.begin_transaction())
            return;
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const QStringList names{"尿素", "复合肥(15-15-15)", "硫酸钾", "磷酸二铵(18-46-0)", "过磷酸钙"};
        for (int i = 0; i < records; ++i) {
            const QString at = today + QStringLiteral(" %1:%2:00")
                                           .arg((i / 60) % 24, 2, 10, QLatin1Char('0'))
                                           .arg(i % 60, 2, 10, QLatin1Char('0'));
            const QString bags = QString::fromStdString(" " + std::to_string(i % 9 + 1));
            if (!conn.execute(QStringLiteral("insert into xsjl (datetime,feiliaomingcheng,xsdaishu,baozhuang,"
                                             "xszhongliang,ysdanjia,xsdanjia,ysjine,xsjine,yonghu,chuku,ruku,"
                                             "kucun,guanliyuan,beizhu) values (?,?,?,' 40',' 80',' 3.2',' 3.2',"
                                             "' 256','256','王五',?,'0','8',' 李四','')"),
                              {at, names[i % names.size()], bags, bags}))
                return;
        }
        for (int i = 0; i < products; ++i)
            if (!conn.execute(QStringLiteral("insert into 肥料 (名称,类别,N1,P1,K1,Price,bzh,kucun,zhengbzh) values "
                                             "(?,'三元肥品种',15,15,15,3.2,40,?,'真')"),
                              {QString::fromStdString("产品" + std::to_string(i)), i % 20}))
                return;
        ok = conn.commit_transaction();
        responder.file_path = folder.path() + QStringLiteral("/肥料销售记录.xlsx");
    }
    ~BackOfficeShop() {
        WindowManager::instance().close_all_windows_now();
        WindowManager::instance().remove_open_listener(listener);
        set_dialog_responder(nullptr);
    }
    BackOfficeShop(const BackOfficeShop&) = delete;
    BackOfficeShop& operator=(const BackOfficeShop&) = delete;
};

}  // namespace korvelin::bench
