// beadas.h — a submission: the filled sheet a student hands in (or one
// task's lines on their own), read leniently. A bad submission is a
// result, never a fault of the run: every task is scored, 0 with a reason
// where needed, and what is wrong with the file as a whole is a message.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "ertekeles.h"
#include "feladatlap.h"

// The submission's answer to each task, by id, or why it has none; and the
// messages about the submission as a whole ("you submitted db-ex3").
struct Beadas {
  std::string fajl;
  Beadas_eredmenye fej;  // identity and messages, no tasks yet
  std::map<std::string, const Valasz*> valaszok;
  bool masik_lap = false;  // it names another sheet or version
  Feladatlap olvasott;
};
std::unique_ptr<Beadas> beadast_olvas(const Feladatlap& lap, std::string fajl,
                                      std::string_view utf8);
// One task's lines on their own, as --answer gives them.
std::unique_ptr<Beadas> valaszt_fogad(const Feladatlap& lap, const std::string& id,
                                      std::string_view utf8);

// A task of the submission graded: its answer, or the reason it has none.
Feladat_eredmeny beadas_feladata(const Ertekelo& e, const Beadas& b, const Feladat& f);
// Every task (or the one `csak` names) graded in this process, one by one.
Beadas_eredmenye beadast_ertekel(const Ertekelo& e, const Beadas& b, const std::string& csak = {});

// A task's result as bytes and back, for a grading run in another process.
std::string sorosit(const Feladat_eredmeny& f);
bool visszaolvas(std::string_view& bajtok, Feladat_eredmeny& f);
