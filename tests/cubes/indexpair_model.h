// A plain-container model of the two index-pair algorithms, written from
// their description and sharing no code with the library: sets are vectors
// with a map of numbers, the invariant part comes from pruning instead of
// strongly connected components, and the cubical map is a cache around
// a function that lists a cube's image. Tests compare the library's sets,
// their numbering and the map's domain order with it.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace indexpairmodel {

using Point = std::vector<int>;
using ImageFunction = std::function<std::vector<Point>(const Point&)>;

// Numbers in insertion order; a removed element's number goes to the last.
struct OrderedSet {
  std::vector<Point> items;
  std::map<Point, int> number;

  std::size_t size() const { return items.size(); }
  const Point& operator[](std::size_t i) const { return items[i]; }
  bool contains(const Point& p) const { return number.count(p) != 0; }
  void include(const Point& p) {
    if (contains(p)) return;
    number[p] = static_cast<int>(items.size());
    items.push_back(p);
  }
  void exclude(const Point& p) {
    auto it = number.find(p);
    if (it == number.end()) return;
    const int n = it->second;
    number.erase(it);
    const Point last = items.back();
    items.pop_back();
    if (n < static_cast<int>(items.size())) {
      items[n] = last;
      number[last] = n;
    }
  }
  // A set smaller than other is walked from number 0, a removed number
  // being examined again; otherwise other's elements are removed in order.
  void excludeAll(const OrderedSet& other) {
    if (size() < other.size()) {
      std::size_t b = 0;
      while (b < size()) {
        if (other.contains(items[b])) exclude(items[b]);
        else ++b;
      }
      return;
    }
    for (const Point& p : other.items) exclude(p);
  }
};

// Images computed once, the domain in the order of first requests.
struct LazyMap {
  ImageFunction f;
  OrderedSet domain;
  std::vector<std::vector<Point>> images;

  std::vector<Point> image(const Point& p) {
    auto it = domain.number.find(p);
    if (it != domain.number.end()) return images[it->second];
    std::vector<Point> img = f(p);
    domain.include(p);
    images.push_back(img);
    return img;
  }
};

// o(S): the 3^d cubes around each cube of S, first coordinate fastest.
inline void neighbourhood(const OrderedSet& S, OrderedSet& result) {
  const std::size_t n = S.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point x = S[i];
    const int d = static_cast<int>(x.size());
    int total = 1;
    for (int k = 0; k < d; ++k) total *= 3;
    for (int t = 0; t < total; ++t) {
      Point p = x;
      int rest = t;
      for (int k = 0; k < d; ++k, rest /= 3) p[k] += rest % 3 - 1;
      result.include(p);
    }
  }
}

// Inv(N): the cubes of N on a path within N that runs forever in both
// directions, found by pruning cubes without a predecessor or a successor
// among the cubes left; images asked for in N's order.
inline OrderedSet invariantPart(const OrderedSet& N, LazyMap& F) {
  const std::size_t n = N.size();
  std::vector<std::vector<int>> out(n), in(n);
  for (std::size_t i = 0; i < n; ++i)
    for (const Point& y : F.image(N[i]))
      if (N.contains(y)) {
        const int j = N.number.at(y);
        out[i].push_back(j);
        in[j].push_back(static_cast<int>(i));
      }
  std::vector<std::size_t> outDegree(n), inDegree(n);
  std::vector<bool> removed(n, false);
  std::vector<int> todo;
  for (std::size_t v = 0; v < n; ++v) {
    outDegree[v] = out[v].size();
    inDegree[v] = in[v].size();
    if (!outDegree[v] || !inDegree[v]) {
      removed[v] = true;
      todo.push_back(static_cast<int>(v));
    }
  }
  while (!todo.empty()) {
    const int v = todo.back();
    todo.pop_back();
    for (int t : out[v])
      if (!removed[t] && --inDegree[t] == 0) {
        removed[t] = true;
        todo.push_back(t);
      }
    for (int s : in[v])
      if (!removed[s] && --outDegree[s] == 0) {
        removed[s] = true;
        todo.push_back(s);
      }
  }
  OrderedSet S;
  for (std::size_t v = 0; v < n; ++v)
    if (!removed[v]) S.include(N[v]);
  return S;
}

struct GrowthRun {
  OrderedSet q1, q2;
  std::size_t firstAdded = 0;  // |Q2| after the images of S
  long visits = 0;
};

inline GrowthRun growth(LazyMap& F, const OrderedSet& S) {
  GrowthRun r;
  r.q1 = S;
  for (std::size_t i = 0; i < r.q1.size(); ++i)
    for (const Point& y : F.image(r.q1[i]))
      if (!r.q1.contains(y)) r.q2.include(y);
  r.firstAdded = r.q2.size();
  OrderedSet R;
  std::size_t i = 0;
  for (;;) {
    if (i >= r.q2.size()) {
      if (R.size() == 0) return r;
      r.q2.excludeAll(R);
      R = OrderedSet();
      i = 0;
      continue;
    }
    ++r.visits;
    const Point q = r.q2[i];
    const std::vector<Point> img = F.image(q);
    bool meets = false;
    for (const Point& y : img) meets = meets || r.q1.contains(y);
    if (meets) {
      for (const Point& y : img)
        if (!r.q1.contains(y)) r.q2.include(y);
      r.q1.include(q);
      R.include(q);
    }
    ++i;
  }
}

struct IsolationRun {
  OrderedSet q1, q2;
  std::size_t startN = 0;
  std::vector<std::pair<std::size_t, std::size_t>> rounds;  // |Inv(N)|, |o(S)|
};

inline IsolationRun isolation(LazyMap& F, const OrderedSet& S0) {
  IsolationRun r;
  OrderedSet N, S = S0;
  neighbourhood(S, N);
  r.startN = N.size();
  for (;;) {
    S = invariantPart(N, F);
    OrderedSet O;
    neighbourhood(S, O);
    r.rounds.emplace_back(S.size(), O.size());
    bool inside = true;
    for (const Point& p : O.items) inside = inside && N.contains(p);
    if (inside) break;
    N = O;
  }
  r.q1 = S;
  const std::size_t n = S.size();
  for (std::size_t i = 0; i < n + r.q2.size(); ++i) {
    const Point x = i < n ? S[i] : r.q2[i - n];
    for (const Point& y : F.image(x))
      if (N.contains(y) && !S.contains(y)) r.q2.include(y);
  }
  return r;
}

// The console text of the progress counter for so many visits.
inline std::string progressText(long visits) {
  std::string text;
  for (long v = 373; v <= visits; v += 373) {
    std::string number = std::to_string(v);
    text += std::string(12 - number.size(), ' ') + number + std::string(12, '\b');
  }
  return text;
}

// What the console shows for one round of the isolation algorithm before
// the round's counts overwrite it.
inline std::string computingText() { return "(computing)" + std::string(11, '\b'); }

// The messages of a growth run from S of sCount cubes; merged puts the
// console's progress counter where it appears between them.
inline std::string growthMessages(std::size_t sCount, const GrowthRun& r, bool merged) {
  return "Computing the map on Q1 (" + std::to_string(sCount) + " cubes)... " +
         std::to_string(r.firstAdded) +
         " cubes added to Q2.\nIncreasing Q1 and Q2 until F(Q2) is disjoint from Q1... " +
         (merged ? progressText(r.visits) : "") + std::to_string(r.visits) + " analyzed.\n";
}

// The messages of an isolation run from S_0 of sCount cubes; merged puts
// the console's text of each round where it appears between them.
inline std::string isolationMessages(std::size_t sCount, const IsolationRun& r, bool merged) {
  std::string text = "Starting with " + std::to_string(sCount) + " cubes in S_0, " +
                     std::to_string(r.startN) + " cubes in N.\n";
  for (std::size_t k = 0; k < r.rounds.size(); ++k)
    text += std::string(k ? "Set N := o(S). " : "") + "S := Inv(N)... " +
            (merged ? computingText() : "") + std::to_string(r.rounds[k].first) +
            " cubes; o(S) has " + std::to_string(r.rounds[k].second) + " cubes.\n";
  return text;
}

}  // namespace indexpairmodel
