#include "program/dialogue.h"

#include "extended/ext.h"
#include "io/instream.h"
#include "io/outstream.h"
#include "platform/console.h"
#include "platform/key_wait.h"
#include "scan/scan.h"

#include <cstdint>
#include <limits>

int dialogue(const pass_observer* observe) {
    // What a read that stores nothing leaves behind: a count of 0 and a
    // precision that is not a number, so that such a run ends with a fault
    // report instead of an answer computed from a value nobody gave.
    std::int16_t n = 0;
    float eps = std::numeric_limits<float>::quiet_NaN();

    clrscr();
    print("\n Введите начальное число разбиений n\n");
    scan_int(std_in, n);
    print("\n Введите точность \n");
    scan_real(std_in, eps);

    const float i1 = refine(n, eps, observe);
    print("\n Ответ: i=%f \n", to_double(widen(i1)));
    in_drop_rest_of_line(std_in);  // the key is a fresh press, not the end of a long line
    return getch();
}
