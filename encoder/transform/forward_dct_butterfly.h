// The one-dimensional butterfly of forward_dct.cpp on vectors of lanes, shared by the SSE2 (four
// lanes) and AVX2 (eight lanes) transforms. Results the plain path rounds to float straight
// after one addition, subtraction or multiplication of floats are computed in float: a double
// result of one such operation rounded to float equals the float operation (53 >= 2 x 24 + 2
// bits, so the double rounding is innocuous). Expressions of several operations run in double,
// rounded to float where the plain path rounds. `Ops` gives the vector types and operations:
// Add, Sub (float), D (to double), F (to float), and AddD, SubD, MulD (double, MulD by a float
// constant). The AVX2 file includes it under its target pragma.
#pragma once

#include <cstdint>

#include "encoder/transform/forward_dct_constants.h"
#include "encoder/transform/transform_kernels.h"

namespace qorv::forward_dct {

template <typename Ops>
inline void Butterfly8(typename Ops::Floats x[8]) {
  using V = typename Ops::Floats;
  using W = typename Ops::Doubles;
  const V a0 = Ops::Add(x[0], x[7]);
  const V a7 = Ops::Sub(x[0], x[7]);
  const V a1 = Ops::Add(x[1], x[6]);
  const V a6 = Ops::Sub(x[1], x[6]);
  const V a2 = Ops::Add(x[2], x[5]);
  const V a5 = Ops::Sub(x[2], x[5]);
  const V a3 = Ops::Add(x[3], x[4]);
  const V a4 = Ops::Sub(x[3], x[4]);
  const V e0 = Ops::Add(a0, a3);
  const V e1 = Ops::Add(a1, a2);
  const V e2 = Ops::Sub(a1, a2);
  const V e3 = Ops::Sub(a0, a3);
  const W a5d = Ops::D(a5);
  const W a6d = Ops::D(a6);
  const V e5 = Ops::F(Ops::MulD(Ops::SubD(a6d, a5d), C0));
  const V e6 = Ops::F(Ops::MulD(Ops::AddD(a6d, a5d), C0));
  const V g4 = Ops::Add(a4, e5);
  const V g5 = Ops::Sub(a4, e5);
  const V g6 = Ops::Sub(a7, e6);
  const V g7 = Ops::Add(a7, e6);

  const W e0d = Ops::D(e0), e1d = Ops::D(e1);
  x[0] = Ops::F(Ops::MulD(Ops::AddD(e0d, e1d), C4));
  x[4] = Ops::F(Ops::MulD(Ops::SubD(e0d, e1d), C4));
  // y2 takes the differences unrounded, y6 the rounded e2 and e3.
  const W a0d = Ops::D(a0), a1d = Ops::D(a1), a2d = Ops::D(a2), a3d = Ops::D(a3);
  x[2] = Ops::F(Ops::AddD(Ops::MulD(Ops::SubD(a1d, a2d), C6), Ops::MulD(Ops::SubD(a0d, a3d), C2)));
  const W e2d = Ops::D(e2), e3d = Ops::D(e3);
  x[6] = Ops::F(Ops::SubD(Ops::MulD(e3d, C6), Ops::MulD(e2d, C2)));
  const W g4d = Ops::D(g4), g5d = Ops::D(g5), g6d = Ops::D(g6), g7d = Ops::D(g7);
  x[1] = Ops::F(Ops::AddD(Ops::MulD(g4d, C7), Ops::MulD(g7d, C1)));
  x[7] = Ops::F(Ops::SubD(Ops::MulD(g7d, C7), Ops::MulD(g4d, C1)));
  x[5] = Ops::F(Ops::AddD(Ops::MulD(g6d, C5), Ops::MulD(g5d, C3)));
  x[3] = Ops::F(Ops::SubD(Ops::MulD(g6d, C3), Ops::MulD(g5d, C5)));
}

// The whole transform and the inter one (stopped after the row pass when the zero test of
// zero_columns.cpp holds) from a row pass and a column pass over a 32-byte aligned matrix.
template <void (*RowPass)(const std::int32_t*, float*), void (*ColumnPass)(const float*, std::int32_t*)>
inline void TwoPasses(const std::int32_t block[64], std::int32_t coefficients[64]) {
  alignas(32) float rows[64];
  RowPass(block, rows);
  ColumnPass(rows, coefficients);
}

template <void (*RowPass)(const std::int32_t*, float*), void (*ColumnPass)(const float*, std::int32_t*)>
inline bool InterTwoPasses(const std::int32_t block[64], int qp, std::int32_t coefficients[64]) {
  alignas(32) float rows[64];
  RowPass(block, rows);
  if (ColumnsQuantizeToZeroSse2(rows, qp)) return false;
  ColumnPass(rows, coefficients);
  return true;
}

}  // namespace qorv::forward_dct
