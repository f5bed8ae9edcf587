/*
 * Shows the crops of a combo box as a list with pictures and records the row chosen. On creation
 * the dialog rebuilds both the shared image list in state().picker and its own list widget, one
 * crop at a time. For each crop, read_crop_picture fetches the stored bytes over a separate
 * connection, and crop_tile turns them into a tile. The tile's index in the image list gives the
 * list item its icon. Clicking or activating an item stores its row and closes the window, so the
 * stored index follows the combo box's item order.
 */
#include "formula/crop_picker_dialog.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

#include "common/picker_request.h"
#include "common/program_state.h"
#include "data/database_files.h"
#include "platform/database/database_connection.h"
#include "platform/widgets/dialogs.h"
#include "platform/database/record_set.h"
#include "platform/database/sql_dialect.h"
#include "platform/widgets/window_manager.h"

namespace korvelin {

namespace {

const QString kConnectFailed = QStringLiteral("数据库连接失败");
const QString kAttachFailed = QStringLiteral("记录集置连接错误");

}  // namespace

// Opens and closes a connection on every call, so a dialog of n crops opens the database n times.
QByteArray read_crop_picture(const QString& table, const QString& key_column,
                             const QString& key_value, const QString& field) {
    // A connection of its own: the soil test window's connection stays on the sales database.
    DatabaseConnection connection;
    if (!connection.connect(crop_picture_database_path(), kDatabasePassword)) {
        message_box(kConnectFailed);
        end_program();
        return {};
    }
    RecordSet records;
    if (!records.attach(connection)) {
        message_box(kAttachFailed);
        end_program();
        return {};
    }
    QByteArray bytes;
    // Table and column names are quoted as identifiers, while the key value is passed as a bound
    // parameter.
    const QString statement = QStringLiteral("select * from %1 where %2= ?")
                                  .arg(quote_identifier(table), quote_identifier(key_column));
    // Only the first matching row is read. A failed open or no match leaves the bytes empty, which
    // crop_tile turns into a white tile.
    if (records.open(statement, RecordSet::kStatement, {key_value}) && !records.at_end())
        bytes = records.binary_field(field);
    // The record set is closed before its connection is disconnected.
    records.close();
    connection.disconnect();
    return bytes;
}

QImage crop_tile(const QByteArray& picture_bytes) {
    // A fresh board for every crop: a crop without a picture must not show the one before it.
    QImage board(kCropPictureSide, kCropPictureSide, QImage::Format_ARGB32_Premultiplied);
    board.fill(Qt::white);
    QImage picture;
    // Bytes that do not load as an image also leave the tile white. A loaded picture is stretched
    // to fill the whole square, whatever its aspect ratio.
    if (!picture_bytes.isEmpty() && picture.loadFromData(picture_bytes)) {
        QPainter painter(&board);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, kCropPictureSide, kCropPictureSide), picture);
    }
    return board;
}

CropPickerDialog::CropPickerDialog() : Window(QStringLiteral("crop_picker_dialog")) {
    set_escape_closes(true);
    set_centred(true);
    set_minimise_box(true);
    // The list control is looked up once by its name and kept in list_ for the handlers and
    // created().
    list_ = control<QListWidget>(QStringLiteral("超级列表框1"));
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { crop_list_clicked(list_->row(item)); });
    // Enter on a crop chooses it as a click does.
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { crop_list_clicked(list_->row(item)); });
}

// The image list is cleared before any item is added, so list row i and image index i always refer
// to the same crop.
void CropPickerDialog::created() {
    auto* board = control<QLabel>(QStringLiteral("画板1"));
    board->hide();
    board->resize(kCropPictureSide, kCropPictureSide);
    state().picker.crop_image_list.clear();
    list_->clear();
    // Without a requested combo box the list stays empty.
    if (QComboBox* combo = requested_picker_combo()) {
        for (int i = 0; i < combo->count(); ++i) add_crop_item(combo->itemText(i));
    }
    // NoUpdate makes the first crop the current item without selecting it.
    if (list_->count() > 0) list_->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    list_->setFocus();
}

void CropPickerDialog::add_crop_item(const QString& name) {
    const int index =
        add_picture_to_image_list(read_crop_picture(QStringLiteral("作物数据"), QStringLiteral("名称"), name,
                                                    QStringLiteral("tp")));
    // The reference is used at once, before the image list can change again.
    const QImage& tile = state().picker.crop_image_list.at(index);
    list_->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(tile)), name));
}

int CropPickerDialog::add_picture_to_image_list(const QByteArray& bytes) {
    QList<QImage>& images = state().picker.crop_image_list;
    images.append(crop_tile(bytes));
    // Example: with three tiles already stored, the fourth append returns index 3.
    return static_cast<int>(images.size()) - 1;
}

void CropPickerDialog::crop_list_clicked(int row) {
    // Ignores a click once closing has begun, and a row of -1 for an item that is not in the list.
    if (is_closing() || row < 0) return;
    state().picker.crop_picker_choice = row;
    close_window();
}

}  // namespace korvelin
