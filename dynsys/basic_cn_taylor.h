// The core of the C^n Taylor integrator of x' = f(x). At construction it
// builds, from shared expression nodes, the right-hand sides of the
// variational equations up to the rank R of the map type:
//   d/dt V(i, alpha) = D^alpha [f_i(x(t))]
//     = sum over a, over variable lists (j1..ja), over the partitions
//       B1..Ba of the positions of alpha into a blocks, of
//       F(i, sorted(j1..ja)) * V(j1, alpha|B1) * ... * V(ja, alpha|Ba),
// with V(i, alpha) the partial derivative alpha of the solution by its
// initial value and F(i, beta) that of f_i along the solution. Loading
// initial data into the V nodes and reading the Taylor coefficients in time
// off the graph then gives the solution and all its derivatives.
//
// Containers hold plain partial derivatives (not divided by factorials);
// every non-null entry owns one reference of its node. The computing
// operations are const: they overwrite node coefficients only, so one
// object serves one thread at a time.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "dynsys/cn_graph.h"
#include "dynsys/multiindex.h"
#include "formulas/c2_coeff.h"
#include "formulas/cn_coeff.h"
#include "formulas/cn_container.h"
#include "formulas/nodes.h"

namespace rigo::dynsys {

template <typename MapT>
class BasicCnTaylor {
 public:
  using MapType = MapT;
  using MatrixType = typename MapT::MatrixType;
  using ScalarType = typename MatrixType::ScalarType;
  using VectorType = typename MatrixType::VectorType;
  using NodeType = map::Node<ScalarType>;
  using NodeContainer = map::CnContainer<NodeType*>;
  using CnCoeffType = map::CnCoeff<ScalarType>;
  using C2CoeffType = map::C2Coeff;
  static constexpr int csRank = MapT::csRank;

  // Public: the one-step map built on this class reads the containers
  // directly, as do tests of the graph's shape.
  MapT m_vectorField;       // f, with m_numCoefficients + 1 coefficients per variable
  ScalarType m_step;        // h
  int m_numCoefficients;    // N: the order + 1
  // F(i, beta): constant nodes that CnMap::computeDerivatives writes, also
  // from const members.
  mutable NodeContainer m_fieldSeries;
  NodeContainer m_solutionNodes;     // V(i, alpha): constants; coefficient 0 is the initial data
  NodeContainer m_variationalNodes;  // roots of D^alpha [f_i(x)]; level 0 is F(i, ())
  NodeContainer m_compositionNodes;  // the terms with a >= 2; levels 2..R only
  std::vector<std::vector<Multipointer>> m_indexLists;  // element L-1: all variable lists of length L

  BasicCnTaylor(const char* formula, int order, const ScalarType& step)
      : m_vectorField(formula, order + 1), m_step(step), m_numCoefficients(order + 1),
        m_fieldSeries(dimension(), csRank), m_solutionNodes(dimension(), csRank),
        m_variationalNodes(dimension(), csRank), m_compositionNodes(dimension(), csRank) {
    buildGraph();
  }
  BasicCnTaylor(const std::string& formula, int order, const ScalarType& step)
      : m_vectorField(formula, order + 1), m_step(step), m_numCoefficients(order + 1),
        m_fieldSeries(dimension(), csRank), m_solutionNodes(dimension(), csRank),
        m_variationalNodes(dimension(), csRank), m_compositionNodes(dimension(), csRank) {
    buildGraph();
  }
  // f's variables and formulas, parsed anew into trees of this object's own.
  BasicCnTaylor(const MapT& f, int order, const ScalarType& step)
      : m_vectorField(f), m_step(step), m_numCoefficients(order + 1), m_fieldSeries(dimension(), csRank),
        m_solutionNodes(dimension(), csRank), m_variationalNodes(dimension(), csRank),
        m_compositionNodes(dimension(), csRank) {
    m_vectorField.setOrder(m_numCoefficients);
    buildGraph();
  }
  // The zero field of one variable and no graph: every entry of the four
  // containers is a zero constant with two coefficients, as for order -1
  // and step 0; setOrder and setStep make it usable.
  BasicCnTaylor()
      : m_step(0.0), m_numCoefficients(0), m_fieldSeries(dimension(), csRank),
        m_solutionNodes(dimension(), csRank), m_variationalNodes(dimension(), csRank),
        m_compositionNodes(dimension(), csRank) {
    try {
      for (NodeContainer* c : {&m_fieldSeries, &m_solutionNodes, &m_variationalNodes, &m_compositionNodes}) {
        fillConstants(*c, 2);
      }
    } catch (...) {
      releaseNodes();
      throw;
    }
  }
  BasicCnTaylor(const BasicCnTaylor&) = delete;
  BasicCnTaylor& operator=(const BasicCnTaylor&) = delete;
  virtual ~BasicCnTaylor() { releaseNodes(); }

  // Computes with order + 1 coefficients from now on. The coefficient count
  // changes only once the vector field has accepted the order.
  void setOrder(int order) {
    if (m_numCoefficients == order + 1) return;
    m_vectorField.setOrder(order + 1);
    m_numCoefficients = order + 1;
    for (const NodeContainer* c : {&m_fieldSeries, &m_solutionNodes, &m_variationalNodes}) {
      const int count = c->size();
      for (int e = 0; e < count; ++e) {
        if (c->m_elements[e]) c->m_elements[e]->setOrder(order + 3, nullptr);
      }
    }
  }
  void setStep(const ScalarType& h) { m_step = h; }
  // A parameter of f (a variable beyond the fed ones); other names are
  // ignored.
  void assignParameter(const std::string& name, const ScalarType& value) {
    m_vectorField.assignParameter(name, value);
  }

  int dimension() const { return m_vectorField.m_numComponents; }
  int rank() const { return csRank; }
  const ScalarType& step() const { return m_step; }
  const MapT& vectorField() const { return m_vectorField; }
  int numCoefficients() const { return m_numCoefficients; }

  // ---- Loading initial data: coefficient 0 of solution nodes, then the
  // graph is reset so that the next evaluation starts afresh.

  void setInitialValue(const VectorType& x) const {
    for (int i = 0; i < dimension(); ++i) solution(i, 0)[0] = x[i];
    invalidateGraph();
  }
  void setInitialValueAndDerivative(const VectorType& x, const MatrixType& M) const {
    for (int i = 0; i < dimension(); ++i) {
      solution(i, 0)[0] = x[i];
      for (int j = 0; j < dimension(); ++j) solution(i, 1 + j)[0] = M[i][j];
    }
    invalidateGraph();
  }
  // Also V(i, (j, k)) := c2(i; j, k), j <= k; needs rank 2.
  void setInitialSecondOrder(const VectorType& x, const MatrixType& M, const C2CoeffType& c2) const {
    requireSecondOrder(c2, "BasicCnTaylor::setInitialSecondOrder");
    const int m = dimension();
    for (int i = 0; i < m; ++i) {
      solution(i, 0)[0] = x[i];
      for (int j = 0; j < m; ++j) {
        solution(i, 1 + j)[0] = M[i][j];
        for (int k = j; k < m; ++k) at(m_solutionNodes, i, pair(j, k))->m_coefficients[0] = c2(i, j, k);
      }
    }
    invalidateGraph();
  }
  // Every entry of u (levels 0..rank(u)) to the solution node at the same
  // place; u must have the dimension of f and a rank of at most R.
  void setInitialCnCoeff(const CnCoeffType& u) const {
    checkJet(u, "BasicCnTaylor::setInitialCnCoeff");
    loadJet(u);
  }

  // ---- Coefficients.

  // Coefficients 1..n of V(i, ()) and 0..n-1 of F(i, beta), |beta| <= a,
  // by x_{k+1} = f(x)_k / (k + 1), f's trees leaving the series of its
  // derivatives along the solution in m_fieldSeries. n <= N + 1.
  void computeSolutionCoefficients(const VectorType& x, int a, int n) const {
    VectorType xk = x;
    const int block = m_solutionNodes.blockSize();
    for (int k = 0; k < n; ++k) {
      m_vectorField.computeDerivatives(xk, m_fieldSeries, k, 0, a);
      for (int j = 0; j < dimension(); ++j) {
        const ScalarType v = divided(m_fieldSeries.m_elements[j * block]->m_coefficients[k], k + 1);
        m_solutionNodes.m_elements[j * block]->m_coefficients[k + 1] = v;
        xk[j] = v;
      }
    }
  }

  // Coefficients 1..n of every V(k, beta) with 1 <= |beta| <= r, after
  // computeSolutionCoefficients with a >= r and the same n. The coefficient
  // index runs outermost: index k of a variational node needs indices 0..k
  // of the solution nodes, all written in earlier rounds.
  void computeDerivativeCoefficients(int r, int n) const {
    if (n <= 0) return;
    if (r > csRank) throw std::runtime_error("BasicCnTaylor::computeDerivativeCoefficients - requested rank to large");
    if (n > m_numCoefficients + 1) {
      throw std::runtime_error("BasicCnTaylor::computeDerivativeCoefficients - requested order to large");
    }
    const int block = m_solutionNodes.blockSize();
    for (int k = 0; k < n; ++k) {
      for (int level = 1; level <= r; ++level) {
        const int start = m_solutionNodes.levelStart(level);
        const int end = m_solutionNodes.levelStart(level + 1);
        for (int c = 0; c < dimension(); ++c) {
          for (int e = start; e < end; ++e) {
            const int p = c * block + e;
            m_solutionNodes.m_elements[p]->m_coefficients[k + 1] =
                divided(m_variationalNodes.m_elements[p]->coefficient(k), k + 1);
          }
        }
      }
    }
  }

  // Coefficient 0 of every composition node of the level (2..R).
  void evaluateCompositionLevel(int level) const {
    if (level < 2 || level > csRank) {
      throw std::runtime_error("BasicCnTaylor::evaluateCompositionLevel - no composition nodes at level " +
                               std::to_string(level));
    }
    const int block = m_compositionNodes.blockSize();
    const int start = m_compositionNodes.levelStart(level);
    const int end = m_compositionNodes.levelStart(level + 1);
    for (int c = 0; c < dimension(); ++c) {
      for (int e = start; e < end; ++e) m_compositionNodes.m_elements[c * block + e]->coefficient(0);
    }
  }

  // ---- Queries and one-step polynomials.

  // Coefficients 0..order of the solution and its derivatives up to
  // rank(u), for the initial data u.
  const NodeContainer& computeComposition(const CnCoeffType& u, int order) const {
    if (order > m_numCoefficients) {
      throw std::runtime_error("BasicCnTaylor::computeComposition - requested order to large");
    }
    checkJet(u, "BasicCnTaylor::computeComposition");
    loadJet(u);
    computeSolutionCoefficients(u.values(), u.m_rank, order);
    computeDerivativeCoefficients(u.m_rank, order);
    return m_solutionNodes;
  }

  // The first time derivatives of the value and of every derivative held
  // in u: (f(x), Df(x)) for u = (x, identity).
  CnCoeffType timeDerivatives(const CnCoeffType& u) const {
    checkJet(u, "BasicCnTaylor::timeDerivatives");
    loadJet(u);
    computeSolutionCoefficients(u.values(), u.m_rank, 1);
    computeDerivativeCoefficients(u.m_rank, 1);
    CnCoeffType result(dimension(), u.m_rank);
    copyCoefficient(1, result);
    return result;
  }

  // The Taylor polynomial of degree N at x.
  VectorType operator()(const VectorType& x) const { return valuePolynomial(x, m_numCoefficients); }

  // The same, with its derivative by x in M (entries of index m and above
  // left as they were).
  VectorType operator()(const VectorType& x, MatrixType& M) const {
    loadFirstOrder(x, m_numCoefficients);
    VectorType y;
    for (int j = 0; j < dimension(); ++j) {
      y[j] = horner(solution(j, 0), m_numCoefficients);
      for (int k = 0; k < dimension(); ++k) M[j][k] = horner(solution(j, 1 + k), m_numCoefficients);
    }
    return y;
  }

  // u := its image under the Taylor polynomial of degree N - 1 (the
  // coefficients are computed through N); returns the new values.
  VectorType operator()(CnCoeffType& u) const {
    checkJet(u, "BasicCnTaylor::operator(CnCoeffType&)");
    loadJet(u);
    computeSolutionCoefficients(u.values(), u.m_rank, m_numCoefficients);
    computeDerivativeCoefficients(u.m_rank, m_numCoefficients);
    u.setToZero();
    const int block = m_solutionNodes.blockSize();
    const int ublock = u.blockSize();
    const int count = u.levelStart(u.m_rank + 1);
    for (int k = m_numCoefficients - 1; k >= 0; --k) {
      for (int j = 0; j < dimension(); ++j) {
        for (int e = 0; e < count; ++e) {
          ScalarType& entry = u.m_elements[j * ublock + e];
          entry = entry * m_step + m_solutionNodes.m_elements[j * block + e]->m_coefficients[k];
        }
      }
    }
    return u.values();
  }

 protected:
  // The Taylor polynomial of the given degree at x.
  VectorType valuePolynomial(const VectorType& x, int degree) const {
    computeSolutionCoefficients(x, 0, degree);
    setInitialValue(x);
    VectorType y;
    for (int j = 0; j < dimension(); ++j) y[j] = horner(solution(j, 0), degree);
    return y;
  }

  // Coefficients 0..degree of the solution through x and of its first
  // derivatives by x, started from the unit matrix.
  void loadFirstOrder(const VectorType& x, int degree) const {
    setInitialValueAndDerivative(x, MatrixType::unitMatrix(dimension()));
    computeSolutionCoefficients(x, 1, degree);
    computeDerivativeCoefficients(1, degree);
  }

  // The node at component i and multi-index beta of c.
  static NodeType*& at(const NodeContainer& c, int i, const Multipointer& beta) {
    return c.m_elements[c.position(i, beta)];
  }
  // The coefficients of the solution node at position e of component i's
  // block (0: the value, 1 + j: the derivative by variable j).
  ScalarType* solution(int i, int e) const {
    return m_solutionNodes.m_elements[i * m_solutionNodes.blockSize() + e]->m_coefficients;
  }
  static Multipointer pair(int j, int k) {
    const int entries[2] = {j, k};
    return Multipointer(2, entries);
  }
  static ScalarType divided(const ScalarType& v, int k) { return v / static_cast<double>(k); }

  // c[degree] h^degree + ... + c[0], by Horner's scheme.
  ScalarType horner(const ScalarType* c, int degree) const {
    ScalarType y = c[degree];
    for (int k = degree - 1; k >= 0; --k) y = y * m_step + c[k];
    return y;
  }

  // u's dimension must be f's, its rank at most R.
  void checkJet(const CnCoeffType& u, const std::string& who) const {
    if (u.m_dimension != dimension()) throw std::runtime_error(who + " - incompatible dimensions");
    if (u.m_rank > csRank) throw std::runtime_error(who + " - requested rank to large");
  }
  // Second-order data exist only from rank 2 on, and a C2Coeff must hold
  // every pair of f's variables.
  void requireSecondOrder(const C2CoeffType& c2, const std::string& who) const {
    if (csRank < 2) throw std::runtime_error(who + " - requested rank to large");
    if (c2.m_dimension < dimension()) throw std::runtime_error(who + " - incompatible dimensions");
  }

  // u into the solution nodes; the roots and composition nodes at the
  // places written forget their coefficients.
  void loadJet(const CnCoeffType& u) const {
    const int block = m_solutionNodes.blockSize();
    const int ublock = u.blockSize();
    const int count = u.levelStart(u.m_rank + 1);
    for (int i = 0; i < dimension(); ++i) {
      for (int e = 0; e < count; ++e) {
        const int p = i * block + e;
        m_solutionNodes.m_elements[p]->m_coefficients[0] = u.m_elements[i * ublock + e];
        m_variationalNodes.m_elements[p]->invalidate();
        if (m_compositionNodes.m_elements[p]) m_compositionNodes.m_elements[p]->invalidate();
      }
    }
  }

  // Coefficient k of every solution node into out at the same place, for
  // out's levels 0..rank.
  void copyCoefficient(int k, CnCoeffType& out) const {
    const int block = m_solutionNodes.blockSize();
    const int oblock = out.blockSize();
    const int count = out.levelStart(out.m_rank + 1);
    for (int i = 0; i < dimension(); ++i) {
      for (int e = 0; e < count; ++e) {
        out.m_elements[i * oblock + e] = m_solutionNodes.m_elements[i * block + e]->m_coefficients[k];
      }
    }
  }

  // Every variational and composition node forgets its coefficients. A
  // composition node is evaluated on its own as well (for the enclosures of
  // higher derivatives), so resetting its root alone could leave it stale.
  void invalidateGraph() const {
    for (const NodeContainer* c : {&m_compositionNodes, &m_variationalNodes}) {
      const int count = c->size();
      for (int e = 0; e < count; ++e) {
        if (c->m_elements[e]) c->m_elements[e]->invalidate();
      }
    }
  }

 private:
  // Constants for F and V with N + 2 coefficients, the index lists and the
  // chain-rule graph; on failure everything made so far is released.
  void buildGraph() {
    try {
      fillConstants(m_fieldSeries, m_numCoefficients + 2);
      fillConstants(m_solutionNodes, m_numCoefficients + 2);
      allIndexLists(dimension(), csRank, m_indexLists);
      buildVariationalNodes();
    } catch (...) {
      releaseNodes();
      throw;
    }
  }

  static void fillConstants(NodeContainer& c, int count) {
    const int n = c.size();
    for (int e = 0; e < n; ++e) holdIn(c.m_elements[e], new map::ConsNode<ScalarType>(ScalarType(0.0), count));
  }

  // Level 0 is F(i, ()) itself; then the roots of every multi-index of the
  // levels 1..R in container order.
  void buildVariationalNodes() {
    const Multipointer empty(0);
    for (int i = 0; i < dimension(); ++i) holdIn(at(m_variationalNodes, i, empty), at(m_fieldSeries, i, empty));
    for (int n = 1; n <= csRank; ++n) {
      Multipointer alpha(n);
      for (int& v : alpha) v = 0;
      do {
        buildMultiIndexNodes(alpha);
      } while (m_solutionNodes.nextMultipointer(alpha));
    }
  }

  // The composition part (a >= 2) of D^alpha [f_i(x)] for every component,
  // then the terms F(i, (k)) * V(k, alpha) added to it. The partition sum of
  // a variable list is built once and shared by all components.
  void buildMultiIndexNodes(const Multipointer& alpha) {
    const int n = alpha.length();
    for (int a = 2; a <= n; ++a) {
      for (const Multipointer& p : m_indexLists[a - 1]) {
        Multipointer q = p;
        std::sort(q.begin(), q.end());
        const NodePin<ScalarType> sum = partitionSum(p, alpha, n, a);
        for (int i = 0; i < dimension(); ++i) {
          const NodePin<ScalarType> term(*at(m_fieldSeries, i, q) * *sum);
          NodeType*& composition = at(m_compositionNodes, i, alpha);
          holdIn(composition, composition ? *composition + *term : term.get());
        }
      }
    }
    for (const Multipointer& p : m_indexLists[0]) {
      const NodePin<ScalarType> sum = partitionSum(p, alpha, n, 1);
      for (int i = 0; i < dimension(); ++i) {
        const NodePin<ScalarType> term(*at(m_fieldSeries, i, p) * *sum);
        NodeType*& root = at(m_variationalNodes, i, alpha);
        NodeType* composition = at(m_compositionNodes, i, alpha);
        if (root) {
          holdIn(root, *root + *term);
        } else {
          holdIn(root, composition ? *composition + *term : term.get());
        }
      }
    }
  }

  // The sum over the partitions of the n positions into a blocks of
  // V(j1, alpha|B1) * ... * V(ja, alpha|Ba), products nested from the left,
  // each new term added as the left operand. For a = 1 it is V(j1, alpha).
  NodePin<ScalarType> partitionSum(const Multipointer& p, const Multipointer& alpha, int n, int a) {
    NodePin<ScalarType> result;
    for (const Partition& blocks : subIndices(n, a)) {
      NodePin<ScalarType> term(at(m_solutionNodes, p[0], alpha.selectEntries(blocks[0])));
      for (int b = 1; b < a; ++b) {
        term = NodePin<ScalarType>(*term * *at(m_solutionNodes, p[b], alpha.selectEntries(blocks[b])));
      }
      result = result ? NodePin<ScalarType>(*term + *result) : std::move(term);
    }
    return result;
  }

  // Drops every entry's reference, the composition nodes first, so that
  // each subgraph goes with the last root that holds it.
  void releaseNodes() {
    m_indexLists.clear();
    for (NodeContainer* c : {&m_compositionNodes, &m_variationalNodes, &m_solutionNodes, &m_fieldSeries}) {
      const int count = c->size();
      for (int e = 0; e < count; ++e) releaseNode(c->m_elements[e]);
    }
  }
};

}  // namespace rigo::dynsys
