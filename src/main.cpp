// kavro_time: the desktop host. Everything happens in start-up.
#include "app/startup.h"

int main(int argc, char** argv) { return kavro::startup::run(argc, argv); }
