#pragma once
// Where windows may stand: the free area of the screen that holds a window (taskbars left out),
// and a rectangle moved into such an area. Every placement of a window goes through here, so
// that tests can stand in for a screen of another size.
//
//   move(fit_into_area(QRect(position, size()), screen_area_for(QRect(position, size()))).topLeft());

#include <QRect>

#include <functional>

namespace korvelin {

// The rectangle moved inside `area`, each side made no longer than the area's; one that fits is
// returned as it is.
QRect fit_into_area(const QRect& rect, const QRect& area);

// The area windows may cover on the screen that holds most of a rectangle (the primary screen's
// when none does, as for an empty rectangle), taskbars left out; an empty rectangle when there is
// no screen. Tests stand in for a screen of another size (nullptr puts the screens back); the one
// before is returned.
using ScreenAreaLookup = std::function<QRect(const QRect&)>;
ScreenAreaLookup set_screen_area_lookup(ScreenAreaLookup lookup);
QRect screen_area_for(const QRect& rect);

}  // namespace korvelin
