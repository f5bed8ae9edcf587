#include "app/start_program.h"

#include <QApplication>

namespace korvelin {

int start_program(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}

}  // namespace korvelin
