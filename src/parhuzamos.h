// parhuzamos.h — large scans split over the machine's cores.
//
// A scan of a large stored text is cut at row ends into pieces of a few
// MiB that go down a pipeline: the threads work on the pieces, each into a
// place of its own, while the calling thread hands the results on in the
// pieces' order. So nothing that comes out depends on how many threads
// there were, and what is held at once is bounded by the pipeline's
// places, whatever the text's size.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "tabla.h"

// How the threads of a scan are placed, set by a program's platform room
// before its first scan: the thread that makes a scan's threads calls
// `elhelyezes()`, and each of them runs what it returned before its work.
// By default nothing is done.
using Szalak_elhelyezese = std::function<void()> (*)();
void szalak_elhelyezese(Szalak_elhelyezese elhelyezes);

// The threads a scan may use: RELALG_THREADS when it holds a number from 1
// up, else the machine's cores. The web build has one.
unsigned szalak_szama();

// The rows of a contiguous table as one stored text (each row followed by
// "\n"), when the table is only that and it is large enough to be worth
// more than one thread, and there is more than one.
std::optional<std::string_view> szalakra_valo_szoveg(const Tabla_rek& tabla);

// A pipeline over the items [0, n) in pieces of about `darabmeret` items:
// while the calling thread hands on one piece's results (sorban(hely),
// piece by piece in order), the other threads work on the pieces after it
// (darabra(hely, eleje, vege)), and so does the calling thread while the
// piece it is to hand on is not done. A piece's results lie in a place of
// their own, below futoszalag_helyei(), until they are handed on. Items too
// few for more than one thread (szalakra_valo) go piece by piece on the
// calling thread, in place 0. A failure of either is thrown again once
// every thread has ended.
std::size_t futoszalag_helyei();
void futoszalagon(std::size_t n, std::size_t darabmeret,
                  const std::function<void(std::size_t, std::size_t, std::size_t)>& darabra,
                  const std::function<void(std::size_t)>& sorban);
// The same pieces, all on the calling thread, in place 0: for work that is
// itself one of several done at once.
void futoszalagon_egy_szalon(
    std::size_t n, std::size_t darabmeret,
    const std::function<void(std::size_t, std::size_t, std::size_t)>& darabra,
    const std::function<void(std::size_t)>& sorban);
// The same pipeline over `darabok` pieces made beforehand, darabra(hely, k)
// for piece k, on the threads however few the pieces are (when there are
// two or more, and threads).
void darabok_futoszalagon(std::size_t darabok,
                          const std::function<void(std::size_t hely, std::size_t k)>& darabra,
                          const std::function<void(std::size_t hely)>& sorban);

// Calls munka(i) for every i < n at once, each on a thread of its own (0
// on the calling thread); a failure is thrown again once all have ended.
void egyszerre(std::size_t n, const std::function<void(std::size_t)>& munka);

// Whether work on `egysegek` items (the combinations a join tries, the rows
// it renders) is worth more than one thread, and there is more than one.
bool szalakra_valo(std::size_t egysegek);

// [0, n) cut into consecutive parts of about the same size, several for
// each thread, so that work whose parts take unequal times still keeps
// every thread busy: the parts' ends, 0 first and n last.
std::vector<std::size_t> szalak_reszei(std::size_t n);

// Calls munka(szal, i) for every part i < reszek, each part taken, in
// order, by whichever of at most szalak_szama() threads comes free first.
// `szal` numbers the thread (below szalak_szama()), for work that keeps
// state of its own per thread. An exception of munka stops the taking of
// further parts and is thrown again once every thread has ended.
void szabad_szalakon(std::size_t reszek,
                     const std::function<void(std::size_t szal, std::size_t resz)>& munka);
// The same, with elobb() run on the calling thread first, while the other
// threads take parts already: work that must stay on that thread, done
// beside the parts.
void szabad_szalakon(std::size_t reszek, const std::function<void()>& elobb,
                     const std::function<void(std::size_t szal, std::size_t resz)>& munka);

// `szoveg` (rows, each ended by "\n") cut into at most `darabok` pieces of
// about the same size, each ending at the end of a row.
std::vector<std::string_view> sorhataron_darabol(std::string_view szoveg, std::size_t darabok);

// `szoveg` cut at row ends into pieces of about `darabmeret` bytes for
// szabad_szalakon, when it is long enough to be worth more than one
// thread and there is more than one; else no pieces.
std::vector<std::string_view> szalakra_darabolva(std::string_view szoveg, std::size_t darabmeret);
