#include "common/control_scaler.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace korvelin {

namespace {

// The kinds in the order their controls are listed.
constexpr std::array<const char*, 52> kKindOrder = {
    "办公组件", "超文本浏览框", "代码编辑框", "高级表格", "动画框", "超级编辑框", "分隔条",
    "高级影像框", "超级按钮", "多功能条", "高级选择夹", "卷帘式菜单", "简单超文本框", "透明标签",
    "超级列表框", "树型框", "农历日期框", "矢量动画框", "曲线图控件", "饼形图控件", "柱状图控件",
    "视频设备", "Logo对象", "图形窗口", "图形按钮", "表格", "调节器", "超级链接框", "颜色选择器",
    "文件框", "目录框", "驱动器框", "月历", "日期框", "影像框", "选择夹", "滑块条", "进度条",
    "纵向滚动条", "横向滚动条", "选择列表框", "列表框", "组合框", "单选框", "选择框", "按钮",
    "标签", "分组框", "画板", "外形框", "图片框", "编辑框"};

int rank(const char* kind) { return control_kind_rank(QString::fromUtf8(kind)); }

// The Qt class that stands for each kind when the widget does not name its kind:
//   QTableView (our GridWidget)      高级表格 (editable grid)
//   QTextBrowser                     超文本浏览框
//   QSplitter                        分隔条
//   QToolButton with a caption       超级按钮 (large caption button)
//   QToolButton without a caption    图形按钮 (picture button)
//   QLabel with a picture, no text   图片框 (picture box)
//   QLabel                           透明标签 (transparent label)
//   QTreeView                        超级列表框 (list view with columns)
//   QCalendarWidget                  月历
//   QDateTimeEdit / QDateEdit        日期框 (date box)
//   other spin boxes                 调节器
//   QTabWidget                       选择夹
//   QSlider                          滑块条
//   QProgressBar                     进度条
//   QScrollBar                       纵向 / 横向滚动条 by orientation
//   QListView / QListWidget          列表框 (a checked list names itself 选择列表框)
//   QComboBox                        组合框
//   QRadioButton                     单选框
//   QCheckBox                        选择框
//   QPushButton                      按钮
//   QGroupBox                        分组框
//   plain QFrame                     外形框 (shape box)
//   QLineEdit, QTextEdit, QPlainTextEdit  编辑框 (edit box)
int kind_by_class(const QWidget* w) {
    if (qobject_cast<const QTableView*>(w)) return rank("高级表格");
    if (qobject_cast<const QTextBrowser*>(w)) return rank("超文本浏览框");
    if (qobject_cast<const QSplitter*>(w)) return rank("分隔条");
    if (auto* tool = qobject_cast<const QToolButton*>(w))
        return tool->text().isEmpty() ? rank("图形按钮") : rank("超级按钮");
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        const bool picture_only = label->text().isEmpty() && !label->pixmap().isNull();
        return picture_only ? rank("图片框") : rank("透明标签");
    }
    if (qobject_cast<const QTreeView*>(w)) return rank("超级列表框");
    if (qobject_cast<const QCalendarWidget*>(w)) return rank("月历");
    if (qobject_cast<const QDateTimeEdit*>(w)) return rank("日期框");
    if (qobject_cast<const QAbstractSpinBox*>(w)) return rank("调节器");
    if (qobject_cast<const QTabWidget*>(w)) return rank("选择夹");
    if (qobject_cast<const QSlider*>(w)) return rank("滑块条");
    if (qobject_cast<const QProgressBar*>(w)) return rank("进度条");
    if (auto* bar = qobject_cast<const QScrollBar*>(w))
        return bar->orientation() == Qt::Vertical ? rank("纵向滚动条") : rank("横向滚动条");
    if (qobject_cast<const QListView*>(w)) return rank("列表框");
    if (qobject_cast<const QComboBox*>(w)) return rank("组合框");
    if (qobject_cast<const QRadioButton*>(w)) return rank("单选框");
    if (qobject_cast<const QCheckBox*>(w)) return rank("选择框");
    if (qobject_cast<const QAbstractButton*>(w)) return rank("按钮");
    if (qobject_cast<const QGroupBox*>(w)) return rank("分组框");
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w))
        return rank("编辑框");
    if (w->metaObject() == &QFrame::staticMetaObject) return rank("外形框");
    return -1;
}

// Composite controls whose children are their own inner parts, not designed controls.
bool has_inner_parts_only(const QWidget* w) {
    if (qobject_cast<const QScrollArea*>(w)) return false;  // its content holds designed controls
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QCalendarWidget*>(w) ||
           qobject_cast<const QTabBar*>(w);
}

void gather(const QWidget* parent, std::vector<std::pair<int, QWidget*>>& found) {
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow()) continue;
        const int kind = control_kind_of(w);
        if (kind >= 0) found.emplace_back(kind, w);
        if (!has_inner_parts_only(w)) gather(w, found);
    }
}

std::int32_t truncated(double value) {
    value = std::trunc(value);
    if (!(value >= std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

void record(QWidget* window, ControlLayout& layout) {
    layout.emplace();  // a new record, every field zero; the old one is gone
    ControlLayoutRecord& r = *layout;
    const QRect outer = read_window_rect(window);
    const int client_width = window->width();
    const int client_height = window->height();
    const int side = (outer.width() - client_width) / 2;
    const int title = (outer.height() - client_height) - side;
    r.client_left = outer.left() + side;
    r.client_top = outer.top() + title;
    r.client_width = client_width;
    r.client_height = client_height;

    const std::vector<QWidget*> handles = collect_controls(window);
    // Room for the first 138 controls; a larger window keeps its further controls unscaled.
    r.control_count = static_cast<int>(std::min<std::size_t>(handles.size(), ControlLayoutRecord::kCapacity));
    for (int i = 0; i < r.control_count; ++i) {
        ControlLayoutEntry& e = r.entries[static_cast<std::size_t>(i)];
        QWidget* handle = handles[static_cast<std::size_t>(i)];
        const QRect rect = read_window_rect(handle);
        e.handle = handle;
        e.left = rect.left();
        e.top = rect.top();
        e.width = rect.width();
        e.height = rect.height();
        const QRect parent_rect = read_window_rect(get_parent_handle(handle));
        e.parent_left = parent_rect.left();
        e.parent_top = parent_rect.top();
    }
}

void apply(QWidget* window, const ControlLayout& layout, const std::vector<QWidget*>& handles) {
    if (!layout) return;
    const ControlLayoutRecord& r = *layout;
    // A record of an empty client area cannot give a factor; it would place every control at
    // an undefined position.
    if (r.client_width <= 0 || r.client_height <= 0) return;
    const float sx = static_cast<float>(static_cast<double>(window->width()) / r.client_width);
    const float sy = static_cast<float>(static_cast<double>(window->height()) / r.client_height);
    for (int i = 0; i < r.control_count; ++i) {
        const ControlLayoutEntry& e = r.entries[static_cast<std::size_t>(i)];
        QWidget* recorded = e.handle.data();
        if (!recorded) continue;
        for (QWidget* handle : handles) {
            if (handle != recorded) continue;
            const bool on_window = get_parent_handle(handle) == window;
            const std::int64_t origin_left = on_window ? r.client_left : e.parent_left;
            const std::int64_t origin_top = on_window ? r.client_top : e.parent_top;
            move_control(handle, truncated(static_cast<double>(e.left - origin_left) * sx),
                         truncated(static_cast<double>(e.top - origin_top) * sy),
                         truncated(static_cast<double>(e.width) * sx),
                         truncated(static_cast<double>(e.height) * sy));
        }
    }
}

}  // namespace

int control_kind_rank(const QString& kind_name) {
    for (std::size_t i = 0; i < kKindOrder.size(); ++i)
        if (kind_name == QString::fromUtf8(kKindOrder[i])) return static_cast<int>(i);
    return -1;
}

int control_kind_of(const QWidget* widget) {
    if (!widget) return -1;
    const QString name = widget->objectName();
    // Only designed controls: Qt's own inner widgets are unnamed or named "qt_...".
    if (name.isEmpty() || name.startsWith(QStringLiteral("qt_"))) return -1;
    const QVariant named_kind = widget->property(kControlKindProperty);
    if (named_kind.isValid()) return control_kind_rank(named_kind.toString());
    return kind_by_class(widget);
}

std::vector<QWidget*> collect_controls(QWidget* window) {
    std::vector<std::pair<int, QWidget*>> found;
    if (window) gather(window, found);
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QWidget*> handles;
    handles.reserve(found.size());
    for (const auto& [kind, w] : found) handles.push_back(w);
    return handles;
}

void scale_controls(QWidget* window, int mode, ControlLayout& layout,
                    const std::vector<QWidget*>& handles) {
    if (!window) return;
    if (mode == 0)
        record(window, layout);
    else if (mode == 1)
        apply(window, layout, handles);
}

QRect read_window_rect(QWidget* handle) {
    if (!handle) return {};
    if (handle->isWindow()) return handle->frameGeometry();
    return QRect(handle->mapToGlobal(QPoint(0, 0)), handle->size());
}

QWidget* get_parent_handle(QWidget* handle) { return handle ? handle->parentWidget() : nullptr; }

void move_control(QWidget* handle, int left, int top, int width, int height) {
    if (!handle) return;
    handle->setGeometry(left, top, std::max(0, width), std::max(0, height));
}

}  // namespace korvelin
