// jelentes.cpp — writing a grading's result in each output format.
#include "jelentes.h"

#include <algorithm>
#include <cstdio>

#include "json.h"

namespace {

// An empty version leaves just the identifier; otherwise identifier `ra1` with version `2` reads
// `ra1 version 2`.
std::string lap_neve(const Feladatlap& lap) {
  return lap.verzio.empty() ? lap.azonosito : lap.azonosito + " version " + lap.verzio;
}

// Dereferences `fej.lap`, so the caller must have set that pointer to a sheet that outlives the
// call.
std::string fejlec(const Jelentes_fej& fej) {
  return "relalg-grade " + fej.program_verzio + ", sheet " + lap_neve(*fej.lap) + " (digest " +
         fej.lap_kivonat + ")";
}

// Every line of `s` after its first, indented.
std::string behuzva(const std::string& s, const std::string& behuzas) {
  // Starting from the indent puts the first line in as well, so the whole block is shifted; an
  // empty `s` yields the indent alone.
  std::string ki = behuzas;
  for (char c : s) {
    ki += c;
    if (c == '\n') ki += behuzas;
  }
  return ki;
}

// A task's reasons, one after the other, as the teacher or a student reads them.
std::string okai(const Feladat_eredmeny& f, bool diaknak) {
  // The newline goes in front of a reason, and only once some text stands, so the result has no
  // trailing newline and the callers add their own.
  std::string s;
  for (const Ok& ok : f.okok)
    (s += s.empty() ? "" : "\n") += diaknak ? ok.diaknak : ok.tanarnak;
  return s;
}

std::string json_lista(const std::vector<std::string>& l) {
  // Size 1 means that only the opening bracket is there. Even an empty element adds two quotes, so
  // the test still holds after it: `a` and an empty string give `["a", ""]`.
  std::string s = "[";
  for (const std::string& e : l)
    (s += s.size() > 1 ? ", " : "") += json_szoveg(e);
  return s + "]";
}

// Escapes for element text and for double-quoted attribute values alike, since both are written
// through it.
std::string xml(std::string_view s) {
  std::string ki;
  for (char c : s) {
    switch (c) {
      case '<':
        ki += "&lt;";
        break;
      case '>':
        ki += "&gt;";
        break;
      case '&':
        ki += "&amp;";
        break;
      case '"':
        ki += "&quot;";
        break;
      case '\n':
        // A raw newline inside an attribute would be normalised to a space by an XML parser; the
        // character reference survives.
        ki += "&#10;";
        break;
      default:
        // XML 1.0 forbids most control characters even as references, so they become `?`, a
        // carriage return among them; the tab stays. The cast keeps bytes of UTF-8 letters,
        // negative where `char` is signed, from counting as control characters.
        ki += static_cast<unsigned char>(c) < 0x20 && c != '\t' ? '?' : c;
    }
  }
  return ki;
}

std::string feladat_neve(const Feladat_eredmeny& f) {
  return f.cim.empty() ? f.id : f.id + ": " + f.cim;
}

// The summary shown above the tests: the header line, then the found ids on one line, then one
// message per line. With ids 1 and 3 the second line is `tasks found: 1 3`.
std::string attekintes(const Jelentes_fej& fej, const Beadas_eredmenye& b) {
  std::string s = fejlec(fej) + "\ntasks found:";
  for (const std::string& id : b.talalt)
    s += " " + id;
  for (const std::string& u : b.uzenetek)
    s += "\n" + u;
  return s;
}

// Three decimals, that is milliseconds: 0.01234 becomes `0.012`, and anything under half a
// millisecond shows as `0.000`.
std::string ido(double mp) {
  char s[32];
  std::snprintf(s, sizeof s, "%.3f", mp);
  return s;
}

// Gradescope's extra data of a test: the missing and extra rows of the
// shown data, which a student may see.
std::string extra_data(const Feladat_eredmeny& f) {
  // Only the first row-difference reason of set 0, the shown data, is used; a task without one
  // gets an empty object. The counts come from their own fields, not from the lengths of the
  // lists.
  for (const Ok& ok : f.okok)
    if (ok.halmaz == 0 && ok.fajta == Ok_fajta::sorok)
      return "{\"missing\": " + json_lista(ok.hianyzo) +
             ", \"missing_count\": " + std::to_string(ok.hianyzo_db) +
             ", \"extra\": " + json_lista(ok.folosleg) +
             ", \"extra_count\": " + std::to_string(ok.folosleg_db) + "}";
  return "{}";
}

std::string gradescope_teszt(const std::string& nev, const std::string& szam, double pont,
                             double max, bool atment, const std::string& kimenet,
                             const std::string& lathato, const std::string& extra) {
  return "    {\"name\": " + json_szoveg(nev) + ", \"number\": " + json_szoveg(szam) +
         ", \"score\": " + pontszam_szoveg(pont) + ", \"max_score\": " + pontszam_szoveg(max) +
         ", \"status\": " + json_szoveg(atment ? "passed" : "failed") +
         ", \"output\": " + json_szoveg(kimenet) + ", \"visibility\": " + json_szoveg(lathato) +
         ", \"extra_data\": " + extra + "}";
}

// A task's tests: one for the task, scored, and one per hidden data set,
// which carries no points and is shown after the due date.
void gradescope_tesztek(const Feladat_eredmeny& f, std::vector<std::string>& tesztek) {
  // The student's wording of the reasons is chosen here, because this test is visible at once.
  tesztek.push_back(gradescope_teszt(feladat_neve(f), f.id, f.pont, f.max, f.atment(),
                                     f.atment() ? "passed" : okai(f, true), "visible",
                                     extra_data(f)));
  // Index 0 is the shown data set, already covered by the task's own test, so the hidden ones
  // start from 1. Set 2 of task `3` gets the number `3.2`.
  for (std::size_t h = 1; h < f.halmazon.size(); ++h) {
    // The default text stands when no reason names this set; otherwise the last reason that names
    // it replaces the text.
    std::string kimenet = f.halmazon[h] ? "passed" : "failed (the reason is under the task)";
    for (const Ok& ok : f.okok)
      if (ok.halmaz == h) kimenet = ok.diaknak;
    tesztek.push_back(gradescope_teszt(
        feladat_neve(f) + " (hidden data set " + std::to_string(h) + ")",
        f.id + "." + std::to_string(h), 0, 0, f.halmazon[h], kimenet, "after_due_date", "{}"));
  }
}

// The separator depends on the position, not on the text so far, so empty elements keep their
// place: `a`, an empty string and `b` joined by a comma give `a,,b`. The CSV rows rely on this for
// their empty cells.
std::string osszefuzve(const std::vector<std::string>& elemek, const std::string& koze) {
  std::string s;
  for (std::size_t i = 0; i < elemek.size(); ++i)
    (s += i > 0 ? koze : "") += elemek[i];
  return s;
}

}  // namespace

// Six significant digits without trailing zeros: 2.0 gives `2`, 2/3 gives `0.666667`. The reports
// put the result unquoted into JSON as a number.
std::string pontszam_szoveg(double pont) {
  char s[32];
  std::snprintf(s, sizeof s, "%.6g", pont);
  return s;
}

std::string csv_mezo(std::string_view s) {
  // A field is quoted only when a separator, a quote or a line break would otherwise split it or
  // be misread.
  if (s.find_first_of(",\"\n\r") == std::string_view::npos) return std::string(s);
  std::string ki = "\"";
  // A quote inside the field is doubled: `a"b` becomes `"a""b"`.
  for (char c : s)
    (ki += c) += c == '"' ? "\"" : "";
  return ki + "\"";
}

std::string szoveges_jelentes(const Jelentes_fej& fej, const Beadas_eredmenye& b) {
  std::string s = fejlec(fej) + "\nsubmission: " + b.fajl + "\n";
  for (const std::string& u : b.uzenetek)
    s += "! " + u + "\n";
  for (const Feladat_eredmeny& f : b.feladatok) {
    s += (f.atment() ? "\u2713 " : "\u2717 ") + feladat_neve(f) + "  " + pontszam_szoveg(f.pont) +
         "/" + pontszam_szoveg(f.max) + "\n";
    // The teacher's wording, unlike in the formats for students; a passed task is its one heading
    // line.
    if (!f.atment()) s += behuzva(okai(f, false), "    ") + "\n";
  }
  return s + "total " + pontszam_szoveg(b.pont()) + "/" + pontszam_szoveg(b.max()) + "\n";
}

std::string gradescope_jelentes(const Jelentes_fej& fej, const Beadas_eredmenye& b) {
  // The tests are collected first and joined afterwards, so no comma follows the last one and a
  // submission without tasks still gives a valid empty array.
  std::vector<std::string> tesztek;
  for (const Feladat_eredmeny& f : b.feladatok)
    gradescope_tesztek(f, tesztek);
  return "{\n  \"score\": " + pontszam_szoveg(b.pont()) +
         ",\n  \"output\": " + json_szoveg(attekintes(fej, b)) + ",\n  \"tests\": [\n" +
         osszefuzve(tesztek, ",\n") + "\n  ]\n}\n";
}

std::string prairielearn_jelentes(const Jelentes_fej& fej, const Beadas_eredmenye& b) {
  // An unreadable submission is reported as not gradable rather than as a graded zero. Its
  // messages go out twice: joined as one text, and as a list of format errors.
  if (b.olvashatatlan)
    return "{\n  \"gradable\": false,\n  \"score\": 0,\n  \"message\": " +
           json_szoveg(osszefuzve(b.uzenetek, "\n")) +
           ",\n  \"format_errors\": " + json_lista(b.uzenetek) + "\n}\n";
  std::vector<std::string> tesztek;
  for (const Feladat_eredmeny& f : b.feladatok)
    tesztek.push_back("    {\"name\": " + json_szoveg(feladat_neve(f)) + ", \"points\": " +
                      pontszam_szoveg(f.pont) + ", \"max_points\": " + pontszam_szoveg(f.max) +
                      ", \"message\": " + json_szoveg(f.atment() ? "passed" : okai(f, true)) +
                      ", \"output\": " + json_szoveg(f.atment() ? "" : okai(f, true)) + "}");
  // The score here is a fraction, not points: 3 of 4 points give `0.75`. Without the guard a
  // maximum of 0 would divide by zero and print something that is no JSON number.
  const double arany = b.max() > 0 ? b.pont() / b.max() : 0;
  return "{\n  \"gradable\": true,\n  \"score\": " + pontszam_szoveg(arany) +
         ",\n  \"message\": " + json_szoveg(osszefuzve(b.uzenetek, "\n")) +
         ",\n  \"output\": " + json_szoveg(attekintes(fej, b)) + ",\n  \"tests\": [\n" +
         osszefuzve(tesztek, ",\n") + "\n  ]\n}\n";
}

// The header argument is unnamed because nothing of it is written; it keeps the signature in line
// with the other single-submission reports.
std::string coderunner_jelentes(const Jelentes_fej&, const Beadas_eredmenye& b) {
  std::string got;
  for (const std::string& u : b.uzenetek)
    got += u + "\n";
  // A task's passed mark or its reasons stand without the task's name, after the submission's
  // messages.
  for (const Feladat_eredmeny& f : b.feladatok)
    got += f.atment() ? "passed\n" : okai(f, true) + "\n";
  const double arany = b.max() > 0 ? b.pont() / b.max() : 0;
  // The `abort` key appears only for an unreadable submission; otherwise it is left out, not
  // written as false.
  return "{\"fraction\": " + pontszam_szoveg(arany) + ", \"got\": " + json_szoveg(got) +
         (b.olvashatatlan ? ", \"abort\": true" : "") + "}\n";
}

std::string junit_jelentes(const Jelentes_fej& fej, const std::vector<Beadas_eredmenye>& bk) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"relalg-grade\">\n";
  for (const Beadas_eredmenye& b : bk) {
    // The opening tag carries the failure count and the total time, so the tasks are walked once
    // for the sums before their cases are written.
    std::size_t hibak = 0;
    double osszes = 0;
    for (const Feladat_eredmeny& f : b.feladatok) {
      hibak += f.atment() ? 0 : 1;
      osszes += f.ido;
    }
    s += "  <testsuite name=\"" + xml(b.fajl) + "\" tests=\"" + std::to_string(b.feladatok.size()) +
         "\" failures=\"" + std::to_string(hibak) + "\" errors=\"0\" time=\"" + ido(osszes) +
         "\">\n";
    s += "    <properties>\n      <property name=\"sheet\" value=\"" + xml(fej.lap->azonosito) +
         "\"/>\n      <property name=\"version\" value=\"" + xml(fej.lap->verzio) +
         "\"/>\n      <property name=\"digest\" value=\"" + fej.lap_kivonat +
         "\"/>\n      <property name=\"relalg-grade\" value=\"" + xml(fej.program_verzio) +
         "\"/>\n    </properties>\n";
    for (const Feladat_eredmeny& f : b.feladatok) {
      s += "    <testcase name=\"" + xml(feladat_neve(f)) + "\" classname=\"" +
           xml(fej.lap->azonosito + "." + f.id) + "\" time=\"" + ido(f.ido) + "\"";
      // A passed case is a self-closing element; the rest of the loop body writes the failure and
      // the closing tag.
      if (f.atment()) {
        s += "/>\n";
        continue;
      }
      // The attribute gets the first line of the student's text, the element's body all of it.
      // Without a newline `find` gives `npos`, and `substr` then takes the whole text.
      const std::string ok = okai(f, true);
      s += ">\n      <failure message=\"" + xml(ok.substr(0, ok.find('\n'))) + "\">" + xml(ok) +
           "</failure>\n    </testcase>\n";
    }
    if (!b.uzenetek.empty())
      s += "    <system-out>" + xml(osszefuzve(b.uzenetek, "\n")) + "</system-out>\n";
    s += "  </testsuite>\n";
  }
  return s + "</testsuites>\n";
}

std::string csv_jelentes(const Jelentes_fej& fej, const std::vector<Beadas_eredmenye>& bk) {
  // The column order is fixed here: three leading fields, one per task of the sheet, four closing
  // ones. Each row below must push its fields in the same order.
  std::vector<std::string> fejlec = {"file", "sheet", "version"};
  for (const Feladat& f : fej.lap->feladatok)
    fejlec.push_back(csv_mezo(f.id));
  for (const char* mezo : {"total", "max", "sheet_digest", "relalg_grade"})
    fejlec.emplace_back(mezo);
  std::string s = osszefuzve(fejlec, ",") + "\n";
  for (const Beadas_eredmenye& b : bk) {
    // Sheet and version are those recorded with the submission, not those of the grading's sheet
    // in `fej`.
    std::vector<std::string> mezok = {csv_mezo(b.fajl), csv_mezo(b.azonosito), csv_mezo(b.verzio)};
    // Walking the sheet's tasks, not the submission's, keeps the columns aligned. A task with no
    // result leaves an empty cell, which stays distinct from a scored `0`.
    for (const Feladat& f : fej.lap->feladatok) {
      auto e = std::find_if(b.feladatok.begin(), b.feladatok.end(),
                            [&](const Feladat_eredmeny& x) { return x.id == f.id; });
      mezok.push_back(e == b.feladatok.end() ? "" : pontszam_szoveg(e->pont));
    }
    // The elements of an initializer list are const, so each is copied into `mezo` and that copy
    // is moved on.
    for (std::string mezo : {pontszam_szoveg(b.pont()), pontszam_szoveg(b.max()), fej.lap_kivonat,
                             csv_mezo(fej.program_verzio)})
      mezok.push_back(std::move(mezo));
    (s += osszefuzve(mezok, ",")) += '\n';
  }
  return s;
}
