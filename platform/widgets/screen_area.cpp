/*
 * Finds the free area of the screen that holds most of a rectangle, and moves a rectangle inside
 * an area; a lookup installed through set_screen_area_lookup answers instead of the screens.
 */
#include "platform/widgets/screen_area.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace korvelin {

QRect fit_into_area(const QRect& rect, const QRect& area) {
    if (area.isEmpty() || area.contains(rect)) return rect;
    const int width = std::min(rect.width(), area.width());
    const int height = std::min(rect.height(), area.height());
    // Clamps the left edge so the narrowed width stays inside: left 1900 and width 300 in an area
    // from 0 to 1920 give left 1620.
    const int left = std::clamp(rect.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(rect.top(), area.top(), area.top() + area.height() - height);
    return QRect(left, top, width, height);
}

namespace {

ScreenAreaLookup& installed_area_lookup() {
    static ScreenAreaLookup lookup;
    return lookup;
}

}  // namespace

ScreenAreaLookup set_screen_area_lookup(ScreenAreaLookup lookup) {
    return std::exchange(installed_area_lookup(), std::move(lookup));
}

QRect screen_area_for(const QRect& rect) {
    if (installed_area_lookup()) return installed_area_lookup()(rect);
    const QScreen* best = QGuiApplication::primaryScreen();
    long long best_overlap = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect overlap = screen->geometry().intersected(rect);
        // Overlap areas are counted in 64 bits so that a large product cannot overflow int; an
        // empty rectangle overlaps nothing, so the primary screen stays chosen.
        const long long size = overlap.isEmpty() ? 0 : 1LL * overlap.width() * overlap.height();
        if (size > best_overlap) {
            best_overlap = size;
            best = screen;
        }
    }
    return best ? best->availableGeometry() : QRect();
}

}  // namespace korvelin
