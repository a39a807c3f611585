// feltetel.cpp — compiling a selection condition and running it on rows.
#include "feltetel.h"

#include <algorithm>
#include <array>

#include "szoveg.h"
#include "tablak.h"

namespace {

// The keywords in the order they are tried, each standing for the condition
// code of its position plus one. The two-letter keywords are matched with
// their "(", and the scan then stands on that "(".
constexpr std::array<std::string_view, 9> kulcsszavak = {"AND", "NOT", "NEQ", "LTE", "GTE",
                                                         "EQ(", "LT(", "GT(", "OR("};

bool elvalaszto(char c) {
  return c == ' ' || c == '(' || c == ',' || c == ')';
}

Feltetel_elem operandus_elem(std::string_view operandus) {
  Feltetel_elem e{false, "0"};
  e.adat += operandus;
  return e;
}

}  // namespace

std::vector<Feltetel_elem> feltetel_forditas(std::string_view f) {
  std::vector<Feltetel_elem> elemek;
  std::size_t i = 0;
  while (i < f.size()) {
    auto kulcsszo = std::find(kulcsszavak.begin(), kulcsszavak.end(), f.substr(i, 3));
    if (kulcsszo != kulcsszavak.end()) {
      const auto kod = kulcsszo - kulcsszavak.begin();
      elemek.push_back({true, std::string(1, static_cast<char>('1' + kod))});
      i += kod < 5 ? 3 : 2;
    } else if (elvalaszto(f[i])) {
      ++i;
    } else if (!elemek.empty() && elemek.back().op) {
      // A first operand runs to the next ",", or to the end of the text.
      const std::size_t vesszo = std::min(f.find(',', i), f.size());
      elemek.push_back(operandus_elem(f.substr(i, vesszo - i)));
      i = vesszo + 1;
    } else {
      const std::size_t vege = zaro_zarojel(f, i);
      elemek.push_back(operandus_elem(f.substr(i, vege - i)));
      i = vege + 1;
    }
  }
  return elemek;
}

// Reduces the elements as the stack of a row would be reduced, once for all
// rows: from the topmost condition code down, each code takes the operands
// that stand above it and the Boolean results that earlier reductions left
// on top. A comparison leaves those results where they were and adds its
// own; a connective reads the topmost one (NOT) or two (AND, OR) and leaves
// the rest beneath its own. The condition has an answer when the reduction
// of the bottom code leaves nothing behind.
std::optional<Feltetel> Feltetel::terv(const std::vector<Feltetel_elem>& elemek,
                                       const Tabla_rek& tabla) {
  Feltetel f;
  f.oszlopszam_ = tabla.oszlopszam();
  int legutolso_oszlop = -1;
  auto operandus = [&](std::string szoveg) {
    Operandus o{-1, {}};
    if (ertekszo(szoveg)) {
      o.ertek = std::move(szoveg);
    } else {
      o.oszlop = oszlop_vagy_utolso(tabla, szoveg);
      legutolso_oszlop = std::max(legutolso_oszlop, o.oszlop);
    }
    f.operandusok_.push_back(std::move(o));
    return static_cast<std::uint32_t>(f.operandusok_.size() - 1);
  };

  std::vector<std::uint32_t> logikai;  // Boolean results on the stack; the last is on top
  std::size_t teteje = elemek.size();
  for (;;) {
    std::size_t kod_felett = teteje;
    while (kod_felett > 0 && !elemek[kod_felett - 1].op)
      --kod_felett;
    if (kod_felett == 0) return std::nullopt;
    const auto muvelet = static_cast<Muvelet>(elemek[kod_felett - 1].adat[0] - '1');
    const std::size_t operandusok = teteje - kod_felett;

    Lepes lepes{muvelet, 0, 0};
    if (muvelet == Muvelet::AND || muvelet == Muvelet::OR || muvelet == Muvelet::NOT) {
      const std::size_t olvas = muvelet == Muvelet::NOT ? 1 : 2;
      if (operandusok > 0 || logikai.size() < olvas) return std::nullopt;
      lepes.a = logikai.back();
      logikai.pop_back();
      lepes.b = lepes.a;
      if (olvas == 2) {
        lepes.b = logikai.back();
        logikai.pop_back();
      }
    } else {
      if (operandusok < 2) return std::nullopt;
      // The operand written last is gathered first and stands on the right;
      // everything gathered after it, joined as the stack would join it,
      // stands on the left.
      std::string bal = elemek[teteje - 2].adat.substr(1);
      for (std::size_t k = teteje - 2; k-- > kod_felett;)
        (bal += '\n') += elemek[k].adat;
      lepes.a = operandus(std::move(bal));
      lepes.b = operandus(elemek[teteje - 1].adat.substr(1));
    }
    f.lepesek_.push_back(lepes);
    teteje = kod_felett - 1;
    if (teteje == 0 && logikai.empty()) break;
    logikai.push_back(static_cast<std::uint32_t>(f.lepesek_.size() - 1));
  }
  if (legutolso_oszlop >= 0) f.cellak_szama_ = std::min(f.oszlopszam_, legutolso_oszlop + 2);
  f.eredmenyek_.resize(f.lepesek_.size());
  return f;
}

std::string_view Feltetel::ertek(std::uint32_t operandus) const {
  const Operandus& o = operandusok_[operandus];
  return o.oszlop < 0 ? std::string_view(o.ertek) : cellak_[static_cast<std::size_t>(o.oszlop)];
}

bool Feltetel::elvegez(std::string_view sor) {
  if (cellak_szama_ > 0) sor_cellai(sor, cellak_szama_, cellak_);
  for (std::size_t k = 0; k < lepesek_.size(); ++k) {
    const Lepes& l = lepesek_[k];
    bool igaz = false;
    switch (l.muvelet) {
      case Muvelet::AND:
        igaz = eredmenyek_[l.a] && eredmenyek_[l.b];
        break;
      case Muvelet::OR:
        igaz = eredmenyek_[l.a] || eredmenyek_[l.b];
        break;
      case Muvelet::NOT:
        igaz = !eredmenyek_[l.a];
        break;
      default: {
        const int c = ertek(l.a).compare(ertek(l.b));
        switch (l.muvelet) {
          case Muvelet::NEQ:
            igaz = c != 0;
            break;
          case Muvelet::LTE:
            igaz = c <= 0;
            break;
          case Muvelet::GTE:
            igaz = c >= 0;
            break;
          case Muvelet::EQ:
            igaz = c == 0;
            break;
          case Muvelet::LT:
            igaz = c < 0;
            break;
          default:
            igaz = c > 0;
            break;
        }
      }
    }
    eredmenyek_[k] = igaz;
  }
  return eredmenyek_.back();
}
