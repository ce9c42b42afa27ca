// kavro_time: the desktop host. Everything happens in start-up.
#include "startup.h"

int main(int argc, char** argv) { return kavro::startup::run(argc, argv); }
