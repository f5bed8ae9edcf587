/*
 * Passes the command line to start_program and returns its result.
 */
#include "app/start_program.h"

int main(int argc, char** argv) { return korvelin::start_program(argc, argv); }
