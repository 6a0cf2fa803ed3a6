/*
 * Hands the process arguments to RunCartana and returns its exit code.
 */
#include <hostapp/cartana_main.h>

int main(int argc, char** argv)
{
    return RunCartana(argc, argv);
}
