// Creates the missing database files of a program folder from the seed data; never touches an
// existing file.
#include <cstdio>

#include "data/database_setup.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvelin-setup PROGRAM_FOLDER SEED_DATA_FOLDER\n");
        return 2;
    }
    return korvelin::create_missing_databases(argv[1], argv[2]) ? 0 : 1;
}
