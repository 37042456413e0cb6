#include <cstdio>

int main() {
    std::fputs("mensurator: not built yet\n", stderr);
    return 1;
}
