/*
 * Turns the arguments into one decision and then carries it out. The reading step writes nothing:
 * it fills a command_line, stopping at the first argument that settles the action. The answering
 * step builds its text in UTF-8, converts it with shell_text and writes it straight to a file
 * descriptor. A lost usage or version text counts as a failure of the run, while a lost refusal
 * line leaves its status as it is.
 */
#include "program/options.h"

#include "io/shell_text.h"
#include "platform/fdio.h"
#include "platform/language.h"
#include "platform/run_end.h"
#include "platform/shell.h"

#include <string>

namespace {

// The usage text around the platform's paragraphs, in UTF-8, each line
// ended by a line feed.
struct usage_words {
    std::string_view about;    // after the synopsis, up to "or piped in:"
    std::string_view details;  // --passes and the exit statuses
};

// The comma between the two blocks of literals is what separates about from details. Without it
// the adjacent literals would join into one text, and details would be left empty.
constexpr usage_words english = {
    "Computes the integral from 0 to 1.346 of a fixed function by the\n"
    "right-rectangle rule, as the MS-DOS program 7-3 did, to the last digit.\n"
    "\n"
    "It clears the screen and asks, in Russian, for the starting number of\n"
    "subintervals n and for the precision; it doubles n after every pass until\n"
    "a pass's sum differs from the one before (from 0, for the first pass) by\n"
    "no more than the precision, writes the last sum and waits for one key.\n"
    "Both numbers may be typed on one line, or piped in:\n",

    "\n"
    "With --passes it also writes to standard error, as each pass ends, its\n"
    "count, its sum, that difference, and the sum's error against the true\n"
    "value of the integral, split into the rule's own error (the exact\n"
    "rectangle sum's) and the rounding's, under two lines that give the true\n"
    "value and the columns' names.\n"
    "\n"
    "Exit status: the code of the key (its code page 866 code for a letter,\n"
    "0 for an arrow or function key, 3 for Ctrl-C at the key wait); 3 also\n"
    "after a floating-point fault or a failure of standard input or output\n"
    "(or, with --passes, of standard error, after the answer and the key),\n"
    "which standard error reports where it can; 2 for an option that the\n"
    "program does not know, before any dialogue.  Ctrl-C while a number is\n"
    "asked for interrupts the program, as it does any command.\n",
};

// Tells the same as the English text in the same order, so a changed option or exit status has to
// be edited in both. The stopping rule is put the other way round here: n is doubled while the
// difference is greater than the precision.
constexpr usage_words russian = {
    "Вычисляет интеграл от 0 до 1.346 одной заданной функции методом правых\n"
    "прямоугольников, как это делала программа 7-3 для MS-DOS, до последней\n"
    "цифры.\n"
    "\n"
    "Программа очищает экран и спрашивает по-русски начальное число\n"
    "разбиений n и точность; после каждого прохода она удваивает n, пока\n"
    "сумма прохода отличается от предыдущей (у первого прохода - от 0)\n"
    "больше чем на точность, затем выводит последнюю сумму и ждёт нажатия\n"
    "одной клавиши.  Оба числа можно ввести в одной строке или подать через\n"
    "канал:\n",

    "\n"
    "С --passes программа, кроме того, пишет в стандартный поток ошибок по\n"
    "окончании каждого прохода число разбиений, сумму, эту разность и\n"
    "погрешность суммы относительно истинного значения интеграла, разделённую\n"
    "на погрешность самого метода (точной суммы прямоугольников) и\n"
    "погрешность округления, под двумя строками с истинным значением и\n"
    "названиями столбцов.\n"
    "\n"
    "Код возврата: код клавиши (для буквы - её код в кодовой странице 866,\n"
    "0 для стрелки или функциональной клавиши, 3 для Ctrl-C при ожидании\n"
    "клавиши); 3 также после ошибки вычислений с плавающей точкой или сбоя\n"
    "стандартного ввода или вывода (а с --passes - и стандартного потока\n"
    "ошибок, после ответа и клавиши), о которых сообщается в стандартный\n"
    "поток ошибок, где это возможно; 2 для параметра, которого программа не\n"
    "знает, до всякого диалога.  Ctrl-C во время ввода числа прерывает\n"
    "программу, как и любую команду.\n",
};

// Alternates the shared words with the platform's paragraphs. The order matters because about ends
// in a colon that platform.running has to follow at once.
std::string usage_text(bool in_russian) {
    const usage_words& words = in_russian ? russian : english;
    const usage_paragraphs& platform = platform_usage(in_russian);
    std::string text(platform.synopsis);
    text += words.about;
    text += platform.running;
    text += words.details;
    text += platform.status;
    // The details end with their own line feed, so even after an empty status paragraph this one
    // leaves a blank line before the closing text.
    text += "\n";
    text += platform.more;
    return text;
}

// Only the fixed words pass through shell_text; the argument is prepared by shown_argument
// instead, so the pieces are converted before they are joined. An argument shown as --foo gives:
// 7-3: unknown option '--foo' (see 7-3 --help).
std::string refusal_text(std::string_view argument, bool in_russian) {
    const std::string_view before =
        in_russian ? "7-3: неизвестный параметр '" : "7-3: unknown option '";
    const std::string_view after = in_russian ? "' (см. 7-3 --help)\n" : "' (see 7-3 --help)\n";
    return shell_text(before) + shown_argument(argument) + shell_text(after);
}

// A result of 0 from write_all means that the whole text went out; another value is the error
// code, handed on with the words that say what failed.
void write_to(int fd, const std::string& text, const char* what) {
    if (const int error = write_all(fd, text.data(), text.size())) system_failure(what, error);
}

// Has to be asked before is_option, which is true of --help as well and would have it refused.
bool is_help(std::string_view argument) {
    return argument == "--help" || is_system_help_switch(argument);
}

// A lone "-" (or "/") is no option: it names standard input, or a folder.
bool is_option(std::string_view argument) {
    // The length is tested first, which also keeps argument[0] from being read in an empty
    // argument.
    return argument.size() > 1 && (argument[0] == '-' || is_system_option(argument));
}

}  // namespace

command_line read_command_line(int argc, char** argv) {
    command_line line;
    for (const std::string& argument : program_arguments(argc, argv)) {
        if (argument == "--") break;
        if (argument == "--passes") {
            // Leaves the action at dialogue, so reading goes on: --passes --version still ends as
            // the version, with passes set as well.
            line.passes = true;
        } else if (is_help(argument)) {
            line.act = command_line::action::usage;
        } else if (argument == "--version") {
            line.act = command_line::action::version;
        } else if (is_option(argument)) {
            line.act = command_line::action::refusal;
            // Copies the text into the result, which therefore does not depend on the argument
            // list after the loop.
            line.refused = argument;
        }
        // The first decision wins: --help --foo prints the usage, --foo --help is refused. A plain
        // word such as 128 matches no branch above, leaves the action alone and is passed over.
        if (line.act != command_line::action::dialogue) break;
    }
    return line;
}

int answer_command_line(const command_line& line) {
    switch (line.act) {
        case command_line::action::usage:
            write_to(1, shell_text(usage_text(words_in_russian())), "cannot write standard output");
            return 0;
        case command_line::action::version:
            // The version is joined to its neighbours as adjacent literals, so the macro must
            // expand to a string literal.
            write_to(1, shell_text("7-3 " SEVEN_THREE_VERSION "\n"),
                     "cannot write standard output");
            return 0;
        case command_line::action::refusal: {
            // The refusal's status is 2 even when its line is lost: standard
            // error, which failed, is where a failure would be reported.
            const std::string text = refusal_text(line.refused, words_in_russian());
            static_cast<void>(write_all(2, text.data(), text.size()));
            return 2;
        }
        // Nothing is written for the dialogue, and the 0 returned is the same as after a usage
        // text; a caller has to look at act to tell the two apart.
        case command_line::action::dialogue: break;
    }
    return 0;
}
