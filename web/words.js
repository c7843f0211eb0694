// Every word that the page shows beside the program's dialogue, in
// English and in Russian: the page's own (web/page.js) and the passes'
// (web/passes.js).  The program's dialogue is its own and never changes;
// what it writes in the terminal stays lang="ru" (its fault report, the
// DOS runtime's, lang="en") in either language of the page.
//
// The language is the reader's choice, remembered in the browser's local
// storage, and before any choice the browser's first language
// (navigator.languages): Russian for ru*, English otherwise.  <html lang>
// follows it.  window.sevenThreeWords: language(), page() and passes(),
// the words of the language chosen (passes(language) those of another),
// choose(language), which tells the page by the document's event
// 'seven-three-language'.
(function () {
  'use strict';

  var COUNT_MAX = 32767;
  var REMEMBERED = '7-3 language';

  function rectangles(n) { return n + (n === 1 ? ' rectangle' : ' rectangles'); }

  // The Russian noun after a count: 1 проход, 2 прохода, 5 проходов.
  function russianPlural(n, one, few, many) {
    var tens = Math.abs(n) % 100, units = Math.abs(n) % 10;
    if (tens >= 11 && tens <= 14) return many;
    if (units === 1) return one;
    return units >= 2 && units <= 4 ? few : many;
  }
  function russianRectangles(n) { return n + ' ' + russianPlural(n, 'прямоугольник', 'прямоугольника', 'прямоугольников'); }

  var WORDS = {
    en: {
      page: {
        heading: '7-3: an integral by the right-rectangle rule',
        // The prompts quoted are the program's own, lang="ru".
        about: 'The program computes one fixed definite integral from 0 to 1.346, doubling the subintervals until two ' +
               'passes agree to the precision you ask for. Type the initial number of subintervals (<span lang="ru">' +
               'Введите начальное число разбиений n</span>) and the precision (<span lang="ru">Введите точность</span>), ' +
               'each followed by Enter, or both on one line; after the answer, press any key to end the program, whose ' +
               'exit status is then shown under the terminal.',
        how: 'In the terminal Tab is a blank in the line, or the key at the end; Shift+Tab leaves the terminal and never ' +
             'reaches the program. Ctrl+V pastes; Ctrl+C copies the text selected, and with nothing selected it is the ' +
             'program\'s Ctrl-C.',
        // The switch names the other language, in it.
        language: { name: 'Русский', lang: 'ru' },
        terminal: 'The program\'s terminal',
        dialogue: 'The program\'s dialogue',
        keys: 'Keys a phone keyboard lacks',
        up: 'Up arrow',
        again: 'Run again',
        running: 'Running',
        waitingLine: ['Waiting for input', ': type the number asked for and press Enter.'],
        waitingKey: ['Waiting for a key', ': press any key to end the program; its code is the exit status.'],
        exit: function (code) { return 'Exit status: ' + code; },
        extendedKey: ' (an arrow or a function key, an extended key).',
        key: ' (the code of the key pressed at the end).',
        ctrlC: ' (Ctrl-C ended the run).',
        fault: ' (a floating-point fault ended the run; its report is in the terminal).',
        failed: 'The program could not run: ',
      },
      passes: {
        heading: 'Passes',
        caption: 'Each pass of the run, one row; pick a row (click, or the arrow keys) to draw its pass in the pictures.',
        columns: { n: 'n', sum: 'sum', difference: 'difference', error: 'error', method: 'method', rounding: 'rounding',
                   order: 'order', predicted: 'predicted', extrapolated: 'extrapolated', note: 'note' },
        beforeRun: 'The table of passes appears as the program runs.',
        // firstTest: what the test before the first pass finds ('pass',
        // 'no pass' or 'faults').
        header: function (n, eps, trueValue, firstTest) {
          return 'Count ' + n + ', precision ' + eps + ', true value ' + trueValue +
                 (firstTest === 'faults' ? '; the precision is not a number (none was read): the test before the first pass faults'
                  : firstTest === 'no pass' ? '; a precision of 99999997952 (1e11 as a single) or more makes no pass'
                  : n === 0 ? '; a count of 0: the step of the first pass divides by zero' : '') + '.';
        },
        notes: {
          noRectangles: 'a count below 1 sums no rectangles',
          agreedFirst: 'its sum is within the precision of 0, the value the test compares the first pass with: the answer',
          agreed: 'agrees with the pass before to the precision: the answer',
          countLimit: function (n) { return 'stopped by the count: 2 \u00d7 ' + n + ' would pass ' + COUNT_MAX; },
          wraps: function (n, next) {
            return 'the next count, 2 \u00d7 ' + n + ', wraps to ' + next + ' in 16 bits' +
                   (next === 0 ? ': its step divides by zero' : '');
          },
          roundingOvertakes: 'the rounding error first exceeds the method\u2019s in size',
          answerError: function (error, ratio, how) {
            return 'the answer\u2019s error, ' + error + ', is ' + ratio + ' times the precision' +
                   (how === 'count' ? '' : ': ' + (how === 'first' ? 'a first sum within the precision of 0 is' : 'two passes that agree are') + ' no answer right to it');
          },
          answerErrorZero: function (error, how) {
            return 'the answer\u2019s error, ' + error + ', exceeds the precision, 0' +
                   (how === 'count' ? '' : ': ' + (how === 'first' ? 'a first sum within the precision of 0 is' : 'two passes that agree are') + ' no answer right to it');
          },
        },
        passes: function (count) { return count + (count === 1 ? ' pass' : ' passes'); },
        end: {
          running: function (passes) { return 'Running: ' + passes + ' so far.'; },
          // The fault report's own words follow, in English.
          faulted: function (passes) { return 'The run faulted after ' + passes + ': '; },
          noRefinement: 'The run ended before the refinement began.',
          noPass: 'No pass: before the first, the test compares the starting value 1e11 with the precision, and it is not greater.',
          countLimitFirst: function (n) {
            return 'Stopped by the count after 1 pass: its sum is farther from 0, the value the test compares the first pass with, ' +
                   'than the precision, and doubling ' + n + ' would pass ' + COUNT_MAX + '.';
          },
          countLimit: function (passes, n) {
            return 'Stopped by the count after ' + passes + ', not because two passes agreed: doubling ' + n + ' would pass ' + COUNT_MAX + '.';
          },
          agreedFirst: '1 pass: its sum is within the precision of 0, the value the test compares the first pass with.',
          agreed: function (passes) { return 'The last two passes agree to the precision: ' + passes + '.'; },
          other: function (passes) { return 'The run ended after ' + passes + '.'; },
          answerError: function (error, ratio, how) {
            return 'The answer\u2019s error is ' + error + ', ' + ratio + ' times the precision' +
                   (how === 'count' ? '' : ': ' + (how === 'first' ? 'a first sum within the precision of 0 is' : 'two passes that agree are') + ' not an answer right to the precision') + '.';
          },
          answerErrorZero: function (error, how) {
            return 'The answer\u2019s error is ' + error + ', more than the precision, 0' +
                   (how === 'count' ? '' : ': ' + (how === 'first' ? 'a first sum within the precision of 0 is' : 'two passes that agree are') + ' not an answer right to the precision') + '.';
          },
        },
        picked: function (n, sum) { return 'Picked: the pass of n = ' + n + ', sum ' + sum + '.'; },
        save: {
          csv: 'Save the table as CSV',
          f: 'Save f and the rectangles as SVG',
          convergence: 'Save the convergence as SVG',
        },
        f: {
          title: function (n) { return n === null ? 'f(t) over [0, b]' : 'f(t) over [0, b] and pass n = ' + n; },
          axisT: 't',
          tickB: 'b',
          axisF: 'f(t)',
          nameNoRun: 'f(t) over [0, b]: no run yet',
          name: function (n, sum, drawn) {
            if (n < 1) return 'f(t) over [0, b]; the pass of n = ' + n + ' sums no rectangles, sum ' + sum;
            return 'f(t) over [0, b] with ' + (drawn ? 'the ' : 'the step outline of the ') + rectangles(n) +
                   ' of the pass of n = ' + n + ', sum ' + sum;
          },
          noRun: 'No run yet.',
          noPassYet: 'f as the program computes it.',
          noRectangles: function (n) { return 'A count of ' + n + ' sums no rectangles.'; },
          drawn: function (n, sum) {
            return n === 1 ? 'The 1 rectangle of the pass: its height f at its right end, sum ' + sum + '.'
                           : 'The ' + n + ' rectangles of the pass: height f at each right end, sum ' + sum + '.';
          },
          outline: function (n, kept, sum) {
            return 'The ' + n + ' rectangles of the pass, too narrow to draw one by one: their step outline' +
                   (kept ? ', through ' + kept + ' of them evenly spaced' : '') + '; sum ' + sum + '.';
          },
          curve: 'The curve is f, from the program\u2019s own arithmetic.',
        },
        convergence: {
          title: 'Against n',
          axisN: 'n',
          axisError: 'error, in size',
          legend: { difference: 'difference', error: '|error|', method: 'method', rounding: 'rounding', predicted: 'predicted' },
          precision: function (eps) { return 'precision ' + eps; },
          nothing: 'Nothing to draw: no pass of 1 or more rectangles.',
          nameNoRun: 'The convergence against n: no run yet',
          name: function (count, n, sum) {
            return 'The convergence against n, log\u2013log: the difference, |error|, |method| and |rounding| of ' + count +
                   '; the pass picked n = ' + n + ', sum ' + sum;
          },
          explained: 'Each pass\u2019s difference (circles: the value the stopping test compared with the precision, for the first ' +
                     'pass its sum less 0), the size of its error against the true value (squares) and of the error\u2019s two ' +
                     'parts: the method\u2019s (triangles), the exact rule\u2019s sum less the true value, and the rounding\u2019s ' +
                     '(diamonds), the computed sum less the exact rule\u2019s, against its count n on log\u2013log axes; the ' +
                     'dashed line beside the method\u2019s is its error predicted from the ends of [0, b] alone, the long-dashed ' +
                     'line the precision, and the pass picked is ringed.',
          dominates: function (n, which, big, small) {
            if (which === 'method') {
              return 'At the pass picked, n = ' + n + ', the method\u2019s error dominates: |method| ' + big + ' against |rounding| ' + small + '.';
            }
            if (which === 'rounding') {
              return 'At the pass picked, n = ' + n + ', the rounding error dominates: |rounding| ' + big + ' against |method| ' + small + '.';
            }
            return 'At the pass picked, n = ' + n + ', the method\u2019s error and the rounding error are the same size, ' + big + '.';
          },
          predicted: function (predicted, method) {
            return 'Predicted from the ends (the terms in h, h\u00b2 and h\u2074): ' + predicted + ', the method\u2019s error ' + method + '.';
          },
          order: {
            none: 'No observed order here: it needs the pass of half the count before, and a method\u2019s error of the same sign.',
            noRule: 'A count below 1 has no rule and no order.',
            near2: function (order) { return 'The observed order, ' + order + ', is near 2: the error falls about 4\u00d7 per doubling, as n\u207b\u00b2.'; },
            firstOrder: function (order, percent) {
              return 'The observed order, ' + order + ', is below 2 and drifting toward 1: the first-order term is ' + percent +
                     '% of the method\u2019s error and falls only 2\u00d7 per doubling.';
            },
            higher: function (order) { return 'The observed order, ' + order + ', is not near 2: the terms of higher order in 1/n still lead.'; },
          },
          extrapolated: {
            shown: function (value, error) {
              return 'The extrapolated value, (4\u00b7sum(n) \u2212 sum(n/2))/3, which assumes order 2, is shown: ' + value +
                     ', its error ' + error + ', since the rounding error has stayed below a tenth of the method\u2019s.';
            },
            noPair: 'No extrapolated value: it needs the pass of half the count before.',
            rounding: function (n) {
              return 'No extrapolated value: from n = ' + n + ' the rounding error exceeds a tenth of the method\u2019s, and ' +
                     'extrapolation, which cannot remove rounding and magnifies it, would mislead.';
            },
          },
          cancels: function (f0, fb) {
            return 'f(0) \u2248 f(b) (' + f0 + ' and ' + fb + '), so the rule\u2019s first-order term, (b/2n)\u00b7(f(b) \u2212 f(0)), ' +
                   'nearly cancels: the method\u2019s error falls as n\u207b\u00b2 from about n = 128 until that term, ' +
                   'a tenth of the error by n \u2248 3800, takes over.';
          },
        },
      },
    },
    ru: {
      page: {
        heading: '7-3: интеграл по формуле правых прямоугольников',
        about: 'Программа вычисляет один определённый интеграл от 0 до 1,346, удваивая число разбиений, пока два прохода ' +
               'не совпадут с заданной точностью. Наберите начальное число разбиений («Введите начальное число разбиений n») ' +
               'и точность («Введите точность»), после каждого нажимая Enter, или оба числа в одной строке; после ответа ' +
               'нажмите любую клавишу, чтобы завершить программу: её код завершения появится под терминалом.',
        how: 'В терминале Tab — пробел в строке или клавиша в конце; Shift+Tab выводит из терминала и до программы не ' +
             'доходит. Ctrl+V вставляет; Ctrl+C копирует выделенный текст, а если ничего не выделено, это Ctrl-C для программы.',
        language: { name: 'English', lang: 'en' },
        terminal: 'Терминал программы',
        dialogue: 'Диалог программы',
        keys: 'Клавиши, которых нет на клавиатуре телефона',
        up: 'Стрелка вверх',
        again: 'Запустить снова',
        running: 'Программа работает',
        waitingLine: ['Ожидается ввод', ': наберите запрошенное число и нажмите Enter.'],
        waitingKey: ['Ожидается клавиша', ': нажмите любую клавишу, чтобы завершить программу; её код станет кодом завершения.'],
        exit: function (code) { return 'Код завершения: ' + code; },
        extendedKey: ' (стрелка или функциональная клавиша, расширенная клавиша).',
        key: ' (код клавиши, нажатой в конце).',
        ctrlC: ' (работу прервал Ctrl-C).',
        fault: ' (работу прервала ошибка вычислений с плавающей точкой; сообщение о ней — в терминале).',
        failed: 'Программа не смогла запуститься: ',
      },
      passes: {
        heading: 'Проходы',
        caption: 'Каждый проход вычисления — одна строка; выберите строку (щелчком или клавишами со стрелками), чтобы показать её проход на рисунках.',
        // The longer names with soft hyphens, where a printed sheet too
        // narrow for them breaks them.
        columns: { n: 'n', sum: 'сумма', difference: 'разность', error: 'погреш\u00adность', method: 'метод', rounding: 'округ\u00adление',
                   order: 'поря\u00adдок', predicted: 'пред\u00adсказание', extrapolated: 'экстра\u00adполяция', note: 'примечание' },
        beforeRun: 'Таблица проходов появляется по ходу работы программы.',
        header: function (n, eps, trueValue, firstTest) {
          return 'Число разбиений ' + n + ', точность ' + eps + ', точное значение ' + trueValue +
                 (firstTest === 'faults' ? '; точность не число (её не прочитали): проверка перед первым проходом — ошибка'
                  : firstTest === 'no pass' ? '; при точности 99999997952 (1e11 как single) или больше проходов нет'
                  : n === 0 ? '; число 0: при вычислении шага первого прохода — деление на ноль' : '') + '.';
        },
        notes: {
          noRectangles: 'число меньше 1: в сумме нет ни одного прямоугольника',
          agreedFirst: 'его сумма отличается от 0, с которым проверка сравнивает первый проход, меньше чем на точность: это ответ',
          agreed: 'совпадает с предыдущим проходом с заданной точностью: это ответ',
          countLimit: function (n) { return 'остановлено по числу разбиений: 2 \u00d7 ' + n + ' превысило бы ' + COUNT_MAX; },
          wraps: function (n, next) {
            return 'следующее число, 2 \u00d7 ' + n + ', в 16 битах становится ' + next +
                   (next === 0 ? ': при вычислении его шага — деление на ноль' : '');
          },
          roundingOvertakes: 'ошибка округления впервые больше по величине, чем ошибка метода',
          answerError: function (error, ratio, how) {
            return 'погрешность ответа, ' + error + ', больше точности: их отношение ' + ratio +
                   (how === 'count' ? '' : '; ' + (how === 'first' ? 'сумма в пределах точности от 0' : 'два совпавших прохода') + ' — не ответ, верный с этой точностью');
          },
          answerErrorZero: function (error, how) {
            return 'погрешность ответа, ' + error + ', больше точности, 0' +
                   (how === 'count' ? '' : '; ' + (how === 'first' ? 'сумма в пределах точности от 0' : 'два совпавших прохода') + ' — не ответ, верный с этой точностью');
          },
        },
        passes: function (count) { return count + ' ' + russianPlural(count, 'проход', 'прохода', 'проходов'); },
        end: {
          running: function (passes) { return 'Идёт вычисление; завершено: ' + passes + '.'; },
          faulted: function (passes) { return 'Работа прервана ошибкой; завершено: ' + passes + '. '; },
          noRefinement: 'Работа закончилась до начала уточнения.',
          noPass: 'Ни одного прохода: перед первым проверка сравнивает начальное значение 1e11 с точностью, и оно не больше её.',
          countLimitFirst: function (n) {
            return 'Остановлено по числу разбиений после 1 прохода: его сумма отличается от 0, с которым проверка сравнивает первый ' +
                   'проход, больше чем на точность, а удвоение ' + n + ' превысило бы ' + COUNT_MAX + '.';
          },
          countLimit: function (passes, n) {
            return 'Остановлено по числу разбиений, а не потому, что два прохода совпали; завершено: ' + passes + ', удвоение ' + n +
                   ' превысило бы ' + COUNT_MAX + '.';
          },
          agreedFirst: '1 проход: его сумма отличается от 0, с которым проверка сравнивает первый проход, меньше чем на точность.',
          agreed: function (passes) { return 'Два последних прохода совпадают с заданной точностью; всего: ' + passes + '.'; },
          other: function (passes) { return 'Работа закончилась; завершено: ' + passes + '.'; },
          answerError: function (error, ratio, how) {
            return 'Погрешность ответа ' + error + ', отношение к точности ' + ratio +
                   (how === 'count' ? '' : ': ' + (how === 'first' ? 'сумма в пределах точности от 0' : 'два совпавших прохода') + ' — не ответ, верный с этой точностью') + '.';
          },
          answerErrorZero: function (error, how) {
            return 'Погрешность ответа ' + error + ' больше точности, 0' +
                   (how === 'count' ? '' : ': ' + (how === 'first' ? 'сумма в пределах точности от 0' : 'два совпавших прохода') + ' — не ответ, верный с этой точностью') + '.';
          },
        },
        picked: function (n, sum) { return 'Выбран проход n = ' + n + ', сумма ' + sum + '.'; },
        save: {
          csv: 'Сохранить таблицу в CSV',
          f: 'Сохранить f и прямоугольники в SVG',
          convergence: 'Сохранить сходимость в SVG',
        },
        f: {
          title: function (n) { return n === null ? 'f(t) на [0, b]' : 'f(t) на [0, b] и проход n = ' + n; },
          axisT: 't',
          tickB: 'b',
          axisF: 'f(t)',
          nameNoRun: 'f(t) на [0, b]: вычислений ещё не было',
          name: function (n, sum, drawn) {
            if (n < 1) return 'f(t) на [0, b]; в проходе n = ' + n + ' нет прямоугольников, сумма ' + sum;
            return 'f(t) на [0, b] и ' + (drawn ? 'прямоугольники' : 'ступенчатый контур прямоугольников') + ' прохода n = ' + n +
                   ' (' + russianRectangles(n) + '), сумма ' + sum;
          },
          noRun: 'Вычислений ещё не было.',
          noPassYet: 'f, как её вычисляет программа.',
          noRectangles: function (n) { return 'При числе ' + n + ' в сумме нет прямоугольников.'; },
          drawn: function (n, sum) {
            return n === 1 ? 'Единственный прямоугольник прохода: его высота — f в правом конце, сумма ' + sum + '.'
                           : 'Прямоугольники прохода, ' + russianRectangles(n) + ': высота каждого — f в его правом конце, сумма ' + sum + '.';
          },
          outline: function (n, kept, sum) {
            return 'Прямоугольники прохода, ' + russianRectangles(n) + ', слишком узки, чтобы рисовать каждый: их ступенчатый контур' +
                   (kept ? ' по ' + kept + ' из них, взятым через равные промежутки' : '') + '; сумма ' + sum + '.';
          },
          curve: 'Кривая — f, вычисленная арифметикой самой программы.',
        },
        convergence: {
          title: 'В зависимости от n',
          axisN: 'n',
          axisError: 'погрешность по величине',
          legend: { difference: 'разность', error: '|погрешность|', method: 'метод', rounding: 'округление', predicted: 'предсказание' },
          precision: function (eps) { return 'точность ' + eps; },
          nothing: 'Рисовать нечего: нет прохода с 1 и более прямоугольниками.',
          nameNoRun: 'Сходимость в зависимости от n: вычислений ещё не было',
          name: function (count, n, sum) {
            return 'Сходимость в зависимости от n, в логарифмическом масштабе: разность, |погрешность|, |метод| и |округление|; ' + count +
                   '; выбран проход n = ' + n + ', сумма ' + sum;
          },
          explained: 'Для каждого прохода — разность (кружки: величина, которую проверка сравнивала с точностью, для первого прохода — ' +
                     'его сумма минус 0), величина его погрешности относительно точного значения (квадраты) и двух её частей: ошибки ' +
                     'метода (треугольники), суммы точного правила минус точное значение, и ошибки округления (ромбы), вычисленной суммы ' +
                     'минус сумма точного правила, — в зависимости от числа разбиений n, по обеим осям в логарифмическом масштабе; ' +
                     'пунктир рядом с ошибкой метода — она же, предсказанная по одним концам [0, b], длинный пунктир — точность, ' +
                     'выбранный проход обведён.',
          dominates: function (n, which, big, small) {
            if (which === 'method') {
              return 'У выбранного прохода, n = ' + n + ', преобладает ошибка метода: |метод| ' + big + ' против |округление| ' + small + '.';
            }
            if (which === 'rounding') {
              return 'У выбранного прохода, n = ' + n + ', преобладает ошибка округления: |округление| ' + big + ' против |метод| ' + small + '.';
            }
            return 'У выбранного прохода, n = ' + n + ', ошибка метода и ошибка округления одной величины, ' + big + '.';
          },
          predicted: function (predicted, method) {
            return 'Предсказание по концам (члены с h, h\u00b2 и h\u2074): ' + predicted + ', ошибка метода ' + method + '.';
          },
          order: {
            none: 'Наблюдаемого порядка здесь нет: нужен предыдущий проход с вдвое меньшим числом и ошибка метода того же знака.',
            noRule: 'При числе меньше 1 нет ни правила, ни порядка.',
            near2: function (order) {
              return 'Наблюдаемый порядок, ' + order + ', близок к 2: ошибка убывает примерно в 4 раза при удвоении, как n\u207b\u00b2.';
            },
            firstOrder: function (order, percent) {
              return 'Наблюдаемый порядок, ' + order + ', меньше 2 и сползает к 1: член первого порядка составляет ' + percent +
                     '% ошибки метода и убывает при удвоении лишь в 2 раза.';
            },
            higher: function (order) { return 'Наблюдаемый порядок, ' + order + ', не близок к 2: ещё ведут члены высших порядков по 1/n.'; },
          },
          extrapolated: {
            shown: function (value, error) {
              return 'Экстраполированное значение, (4\u00b7sum(n) \u2212 sum(n/2))/3, в предположении порядка 2, показано: ' + value +
                     ', его погрешность ' + error + ', так как ошибка округления оставалась меньше десятой доли ошибки метода.';
            },
            noPair: 'Экстраполированного значения нет: нужен предыдущий проход с вдвое меньшим числом.',
            rounding: function (n) {
              return 'Экстраполированного значения нет: начиная с n = ' + n + ' ошибка округления больше десятой доли ошибки метода, ' +
                     'а экстраполяция округление не убирает, а увеличивает и ввела бы в заблуждение.';
            },
          },
          cancels: function (f0, fb) {
            return 'f(0) \u2248 f(b) (' + f0 + ' и ' + fb + '), поэтому член первого порядка правила, (b/2n)\u00b7(f(b) \u2212 f(0)), ' +
                   'почти сокращается: ошибка метода убывает как n\u207b\u00b2 примерно с n = 128, пока этот член, к n \u2248 3800 ' +
                   'десятая доля ошибки, не берёт верх.';
          },
        },
      },
    },
  };

  function remembered() {
    try {
      return window.localStorage.getItem(REMEMBERED);
    } catch (e) {
      return null;  // no storage (a browser that keeps none for file:// pages)
    }
  }

  function browsers() {
    var first = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return /^ru(-|$)/i.test(first) ? 'ru' : 'en';
  }

  var language = WORDS.hasOwnProperty(remembered()) ? remembered() : browsers();
  document.documentElement.lang = language;

  window.sevenThreeWords = {
    language: function () { return language; },
    page: function () { return WORDS[language].page; },
    passes: function (other) { return WORDS[other || language].passes; },
    choose: function (chosen) {
      language = chosen;
      document.documentElement.lang = chosen;
      try {
        window.localStorage.setItem(REMEMBERED, chosen);
      } catch (e) {
        // not remembered: the choice holds for this visit
      }
      document.dispatchEvent(new Event('seven-three-language'));
    },
  };
})();
