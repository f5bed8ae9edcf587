#pragma once
// Recorded design geometry of one window's controls (see control_scaler.h).

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

namespace korvelin {

struct ControlLayoutEntry {
    // A guarded pointer: a control destroyed after recording reads as null, so a new widget that
    // happens to reuse its address is never mistaken for it.
    QPointer<QWidget> handle;
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    std::int32_t parent_left = 0, parent_top = 0;
};

struct ControlLayoutRecord {
    static constexpr int kCapacity = 138;
    std::int32_t client_left = 0, client_top = 0, client_width = 0, client_height = 0;
    int control_count = 0;
    std::array<ControlLayoutEntry, kCapacity> entries{};
};

// Empty until the first window records itself.
using ControlLayout = std::optional<ControlLayoutRecord>;

}  // namespace korvelin
