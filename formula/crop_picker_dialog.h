#pragma once
// The crop combo box's list as pictures: every crop of the requested combo box (see
// common/picker_request.h) with its 64 x 64 picture from the crop-picture database and its name.
// Clicking a crop puts its index into state().picker.crop_picker_choice and closes the dialog;
// Esc leaves the last choice of the program's run there.
//
//   set_picker_request(*this, *crop_combo);
//   open_modal<CropPickerDialog>(this);
//   crop_combo->choose(state().picker.crop_picker_choice);

#include <QByteArray>
#include <QImage>
#include <QString>

#include "platform/widgets/window.h"

class QListWidget;

namespace korvelin {

inline constexpr int kCropPictureSide = 64;

// The bytes of `field` of the first row of `table` in the crop-picture database whose
// `key_column` equals `key_value`; empty when there is no such row. A database that cannot be
// opened is reported and ends the program (empty bytes are returned to the caller meanwhile).
QByteArray read_crop_picture(const QString& table, const QString& key_column,
                             const QString& key_value, const QString& field);

// The picture in the bytes stretched to 64 x 64 on a white tile; a plain white tile when the
// bytes hold no picture (a crop without a stored picture).
QImage crop_tile(const QByteArray& picture_bytes);

class CropPickerDialog : public Window {
    Q_OBJECT

public:
    CropPickerDialog();

protected:
    void created() override;  // crop_picker_created

private:
    void add_crop_item(const QString& name);
    int add_picture_to_image_list(const QByteArray& bytes);
    void crop_list_clicked(int row);

    QListWidget* list_ = nullptr;
};

}  // namespace korvelin
