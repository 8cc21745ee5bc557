/*
 * Writes the HTML for the headline cards, the last run and the table of latest runs, appending to
 * a string the caller owns. Figures come in from Headline, Fatigue, Rhythm and the run summaries;
 * here they are rounded, worded and often repeated in data attributes. A full run's presses double
 * as tenths of a press per second, so RateOf and MeanRate divide by ten. Attributes keep the ASCII
 * minus, while printed changes use kMinus.
 */
#include "report/page/page_sections.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "report/html_text.h"
#include "report/page/calendar.h"

namespace {

constexpr std::size_t kTableRuns = 20;
constexpr const char* kMinus = "\xE2\x88\x92";  // U+2212, the minus sign of a printed number

std::string N(long long value) { return std::to_string(value); }

std::string Plural(long long count, const char* one, const char* many) {
    return N(count) + " " + (count == 1 ? one : many);
}

std::string Signed(long value) {
    return value < 0 ? std::string(kMinus) + N(-value) : value > 0 ? "+" + N(value) : "0";
}

// Nothing is escaped here. data must start with a space, as it follows the id directly, and small
// may hold markup such as ChangeText's span.
void Card(std::string* page, const char* title, const std::string& id, const std::string& data,
          const std::string& big, const std::string& small) {
    *page += "<div><dt>" + std::string(title) + "</dt><dd id=\"" + id + "\"" + data +
             "><span class=\"big\">" + big + "</span>" + small + "</dd></div>\n";
}

std::string MeanRate(const Form& form) { return OneDecimal(form.presses / 10); }

// " data-...-change=... data-...-percent=..." and "+0.8 per second (+5.8 %)"
// for now against then.
std::string ChangeData(const Form& now, const Form& then) {
    // A counted run has at least one press, so with runs on both sides then.presses is above 0 and
    // can divide.
    if (now.runs == 0 || then.runs == 0) return "";
    double change = (now.presses - then.presses) / 10;
    double percent = 100 * (now.presses - then.presses) / then.presses;
    return " data-change=\"" + OneDecimal(change) + "\" data-change-percent=\"" + OneDecimal(percent) + "\"";
}

// Does not check for empty forms, so callers first make sure that both have runs. Means of 62 now
// and 58 then give +0.4 per second (+6.9 %).
std::string ChangeText(const Form& now, const Form& then) {
    double change = (now.presses - then.presses) / 10;
    double percent = 100 * (now.presses - then.presses) / then.presses;
    return "<span class=\"change\">" + SignedDecimal(change) + " per second (" + SignedDecimal(percent) +
           " %)</span>";
}

// The seconds a run cut short was played, to its last press: "3.6".
std::string PlayedSeconds(const RunSummary& run) { return OneDecimal(run.lastPressMs / 1000.0); }

}  // namespace

// Whole-number arithmetic, so nothing is rounded: 125 gives 12.5. The sign is added apart because
// -5 / 10 would lose it.
std::string RateOf(long presses) {
    std::string sign = presses < 0 ? "-" : "";
    long long value = presses < 0 ? -static_cast<long long>(presses) : presses;
    return sign + N(value / 10) + "." + N(value % 10);
}

std::string SignedDecimal(double value) {
    std::string text = OneDecimal(value);
    // A change that rounds to zero gets no sign: 0.04 prints as 0.0, not +0.0.
    if (text == "-0.0" || text == "0.0") return "0.0";
    return text[0] == '-' ? kMinus + text.substr(1) : "+" + text;
}

void AppendHeadline(std::string* page, const Headline& headline) {
    const RunSummary& best = headline.best;
    // Here the best and the last run are the same run, so best.presses gives the last run's rate.
    if (headline.lastIsNewBest) {
        *page += "<p class=\"new-best\" id=\"new-best\">New personal best: " + RateOf(best.presses) +
                 " presses per second in your last run.</p>\n";
    }
    *page += "<dl class=\"cards\">\n";
    const Form& recent = headline.recent;
    const Form& before = headline.before;
    if (recent.runs > 0) {
        std::string small = recent.runs == 1
                                ? "per second in your one finished run"
                                : "per second, the mean of your last " + N(recent.runs) + " finished runs";
        // before has runs only once recent holds its full ten, so a comparison sets ten runs
        // against one to ten.
        small += before.runs > 0 ? "; " + ChangeText(recent, before) + " on the " + N(before.runs) +
                                       " before (" + MeanRate(before) + ")"
                                 : "; no earlier runs to compare with yet";
        Card(page, "Recent form", "recent",
             " data-runs=\"" + N(recent.runs) + "\" data-rate=\"" + MeanRate(recent) +
                 "\" data-before-runs=\"" + N(before.runs) + "\"" +
                 (before.runs > 0 ? " data-before-rate=\"" + MeanRate(before) + "\"" : "") +
                 ChangeData(recent, before),
             MeanRate(recent), small);
    } else {
        Card(page, "Recent form", "recent", " data-runs=\"0\"", "None", "no finished run yet");
    }
    const Form& week = headline.thisWeek;
    const Form& lastWeek = headline.lastWeek;
    // The counts are written even at 0 but the rates only when there are runs, so having no runs
    // cannot be read as a rate of 0.
    std::string weekData = " data-runs=\"" + N(week.runs) + "\" data-last-runs=\"" + N(lastWeek.runs) + "\"";
    if (week.runs > 0) weekData += " data-rate=\"" + MeanRate(week) + "\"";
    if (lastWeek.runs > 0) weekData += " data-last-rate=\"" + MeanRate(lastWeek) + "\"";
    weekData += ChangeData(week, lastWeek);
    std::string lastWeekText = lastWeek.runs > 0 ? "last week " + MeanRate(lastWeek) + " over " +
                                                       Plural(lastWeek.runs, "run", "runs")
                                                 : "no finished run last week";
    if (week.runs > 0) {
        Card(page, "This week", "week", weekData, MeanRate(week),
             "per second, the mean of " + Plural(week.runs, "finished run", "finished runs") +
                 " since Monday; " +
                 (lastWeek.runs > 0 ? ChangeText(week, lastWeek) + " on " : std::string()) + lastWeekText);
    } else {
        Card(page, "This week", "week", weekData, "None", "no finished run since Monday; " + lastWeekText);
    }
    // The saved best is a game score and the personal best a number of presses, so the two may
    // differ and both are printed.
    std::string saved = "the game's saved best: " + N(headline.savedBestScore);
    if (headline.hasBest) {
        // best.when is a stamp only once a best was read; before that it has no digits to make a
        // day of.
        long long day = DayNumberOf(best.when);
        Card(page, "Personal best", "best",
             " data-presses=\"" + N(best.presses) + "\" data-rate=\"" + RateOf(best.presses) +
                 "\" data-day=\"" + IsoDay(day) + "\" data-saved=\"" + N(headline.savedBestScore) + "\"",
             RateOf(best.presses),
             "per second: " + Plural(best.presses, "press", "presses") + " on " + HumanDay(day) + "; " +
                 saved);
    } else {
        Card(page, "Personal best", "best", " data-saved=\"" + N(headline.savedBestScore) + "\"", "None",
             "no finished run yet; " + saved);
    }
    // The streak and today's runs come from the kept runs; the number in all also holds those no
    // longer kept. Plural does not group thousands, so the word after the streak is chosen here.
    Card(page, "Streak", "streak",
         " data-days=\"" + N(headline.streakDays) + "\" data-today=\"" + N(headline.runsToday) +
             "\" data-runs=\"" + N(headline.runsInAll) + "\"",
         Grouped(headline.streakDays) + (headline.streakDays == 1 ? " day" : " days"),
         (headline.streakDays > 0 ? std::string("in a row with a run")
                                  : "since the last run, " + HumanDay(headline.lastDay)) +
             "; " + Plural(headline.runsToday, "run", "runs") + " today, " + Grouped(headline.runsInAll) +
             " in all");
    *page += "</dl>\n";
}

// The opening tag stays unfinished while the branches add attributes to page; the words gather in
// text and follow once the tag is closed. Writing them to page any earlier would put them inside
// the tag.
void AppendLastRunLine(std::string* page, const RunSummary& last) {
    *page += "<p id=\"last-run\" data-when=\"" + Escaped(last.when) + "\" data-presses=\"" + N(last.presses) +
             "\" data-cut-short=\"" + (last.cutShort ? "yes" : "no") + "\"";
    std::string text = HumanWhen(last.when) + ": " + Plural(last.presses, "press", "presses");
    if (last.cutShort) {
        // A run cut short did not last its full time, so its presses are not its rate in tenths.
        // PlayedRate is used instead, and a result of 0 leaves the rate out of both attribute and
        // text.
        double rate = PlayedRate(last);
        *page += " data-played-ms=\"" + N(last.lastPressMs) + "\"";
        if (rate > 0) *page += " data-rate=\"" + OneDecimal(rate) + "\"";
        text += ", cut short after about " + PlayedSeconds(last) + " s";
        if (rate > 0) text += ": about " + OneDecimal(rate) + " per second while you played";
    } else {
        *page += " data-rate=\"" + RateOf(last.presses) + "\"";
        text += ", " + RateOf(last.presses) + " per second";
        if (last.presses == 0) text += " (nobody mashed: left out of means)";
    }
    *page += ">" + text + "; the game's score " + N(last.score) + ".</p>\n";
}

void AppendLastRunFigures(std::string* page, const RunSummary& last, const Fatigue& fatigue,
                          const Rhythm& rhythm) {
    *page += "<dl class=\"figures\">\n<dt>Fatigue</dt><dd id=\"fatigue\"";
    // A run cut short has no last 3 seconds to compare, and a percentage needs presses in the
    // first 3; without those the counts stand alone. Each branch ends the open dd tag itself, so a
    // new branch must do so too.
    if (last.cutShort) {
        *page += ">none: the run was cut short after about " + PlayedSeconds(last) + " s";
    } else if (fatigue.hasPercent) {
        *page += " data-first=\"" + N(fatigue.firstPresses) + "\" data-last=\"" + N(fatigue.lastPresses) +
                 "\" data-percent=\"" + N(fatigue.percent) + "\">" + Signed(fatigue.percent) +
                 " %: " + Plural(fatigue.lastPresses, "press", "presses") +
                 " in the last 3 seconds against " + N(fatigue.firstPresses) + " in the first 3";
    } else {
        *page += " data-first=\"0\" data-last=\"" + N(fatigue.lastPresses) +
                 "\">no press in the first 3 seconds, " + N(fatigue.lastPresses) + " in the last 3";
    }
    *page += "</dd>\n<dt>Consistency</dt><dd id=\"consistency\" data-intervals=\"" + N(rhythm.intervals) +
             "\" data-mean-ms=\"" + OneDecimal(rhythm.meanMs) + "\" data-deviation-ms=\"" +
             OneDecimal(rhythm.deviationMs) + "\"";
    // The mean is the divisor, so it must be above 0. A mean of 80 ms with a deviation of 12 ms
    // gives 15 %.
    if (rhythm.intervals > 0 && rhythm.meanMs > 0) {
        long percent = std::lround(100 * rhythm.deviationMs / rhythm.meanMs);
        *page += " data-percent=\"" + N(percent) + "\">presses " + OneDecimal(rhythm.meanMs) +
                 " ms apart on average, give or take " + OneDecimal(rhythm.deviationMs) + " ms (" +
                 N(percent) + " % of the mean; lower is steadier)";
    } else {
        *page += ">fewer than two presses: no interval";
    }
    *page += "</dd>\n<dt>Fastest second</dt><dd id=\"fastest-second\" data-presses=\"" +
             N(rhythm.fastestSecond) + "\" data-from-ms=\"" + N(rhythm.fastestSecondFrom) + "\">" +
             Plural(rhythm.fastestSecond, "press", "presses") + " within one second, from " +
             OneDecimal(rhythm.fastestSecondFrom / 1000.0) + " s</dd>\n";
    *page += "<dt>Longest gap</dt><dd id=\"longest-gap\" data-ms=\"" + N(rhythm.longestGapMs) + "\">" +
             N(rhythm.longestGapMs) + " ms between two presses</dd>\n</dl>\n";
}

void AppendTable(std::string* page, const HistoryReading& reading) {
    // Runs are stored oldest first, so the table counts back from the end: i = 0 is the newest
    // run.
    std::size_t shown = std::min(kTableRuns, reading.runs.size());
    // The offsets seen on each shown run's date: a day with two of them had a
    // clock change, and its times are shown with their offset.
    struct DayOffsets {
        std::string date;
        // Empty until a run of that date is met, then the first offset seen, against which later
        // ones are compared.
        std::string offset;
        bool changed = false;
    };
    std::vector<DayOffsets> dates;
    for (std::size_t i = 0; i < shown; ++i) {
        std::string date(reading.runs[reading.runs.size() - 1 - i].when, 10);
        bool known = false;
        for (const DayOffsets& day : dates) known = known || day.date == date;
        if (!known) dates.push_back({date, "", false});
    }
    // Goes through every kept run, not just the shown ones: a run with the day's other offset may
    // be too old for the table although its date is in it.
    for (const RunSummary& run : reading.runs) {
        for (DayOffsets& day : dates) {
            if (std::memcmp(run.when, day.date.data(), 10) != 0) continue;
            // The offset is the six characters after the 19 of date and time, such as +01:00.
            std::string offset(run.when + 19, 6);
            if (day.offset.empty()) day.offset = offset;
            if (day.offset != offset) day.changed = true;
        }
    }
    *page +=
        "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-labelledby=\"runs-title\">\n"
        "<table id=\"runs\">\n<tr><th scope=\"col\">When</th><th scope=\"col\">Presses</th>"
        "<th scope=\"col\">Per second</th><th scope=\"col\">Score</th><th scope=\"col\" "
        "class=\"marks\">Notes</th></tr>\n";
    for (std::size_t i = 0; i < shown; ++i) {
        const RunSummary& run = reading.runs[reading.runs.size() - 1 - i];
        bool changed = false;
        for (const DayOffsets& day : dates)
            changed = changed || (day.changed && std::memcmp(run.when, day.date.data(), 10) == 0);
        std::string when = HumanWhen(run.when);
        std::size_t comma = when.rfind(", ");
        // HumanWhen gives text like "Wed 16 Dec 2026, 09:15:07"; the first span keeps the comma
        // and the second starts past the space.
        std::string cell = "<span>" + when.substr(0, comma + 1) + "</span> <span>" + when.substr(comma + 2);
        if (changed) cell += " UTC" + std::string(run.when + 19, 6);
        cell += "</span>";
        std::string notes;
        // Compared with the best stored in the run itself: an equal score gets no note, and a run
        // cut short can have one.
        if (run.score > run.bestBefore) notes = "\xE2\x98\x85 new game best";
        std::string rate = RateOf(run.presses);
        if (run.cutShort) {
            double played = PlayedRate(run);
            rate = played > 0 ? "\xE2\x89\x88" + OneDecimal(played) : "\xE2\x80\x93";
            // The comma goes in only when the new-best note is already there.
            notes += std::string(notes.empty() ? "" : ", ") + "cut short after " + PlayedSeconds(run) + " s";
        } else if (run.presses == 0) {
            notes += std::string(notes.empty() ? "" : ", ") + "no presses";
        }
        *page += "<tr data-when=\"" + Escaped(run.when) + "\"><td class=\"when\">" + cell + "</td><td>" +
                 N(run.presses) + "</td><td>" + rate + "</td><td>" + N(run.score) +
                 "</td><td class=\"marks\">" + notes + "</td></tr>\n";
    }
    *page += "</table>\n</div>\n";
}
