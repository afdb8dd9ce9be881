// Tests of collected values for the chart-data tests.
#pragma once

#include <initializer_list>
#include <vector>

#include "spc/SpcData.h"

// Builds a test from a braced list. For a call such as MakeTest({1, 3}) or MakeTest({}), overload
// resolution prefers this form to the vector one.
inline TSpcTest MakeTest(std::initializer_list<float> values, const TFeature &feature = TFeature()) {
  TSpcTest t("t", feature);
  // List order is kept because Calc cuts subgroups from consecutive values: 1, 3, 2, 6 at size 2
  // become 1 3 | 2 6. Every value gets a default-constructed time.
  for (float v : values) t.Add(TTest(v, TMyTime()));
  return t;
}

// Takes values built at run time, such as HardBakeFlowWidth() or 60 equal values.
inline TSpcTest MakeTest(const std::vector<float> &values, const TFeature &feature = TFeature()) {
  TSpcTest t("t", feature);
  for (float v : values) t.Add(TTest(v, TMyTime()));
  return t;
}

// Copies the items, so the result can be compared with == and outlives a later Calc; a count of 0
// gives an empty vector.
inline std::vector<float> ListOf(const TValues &list) {
  return std::vector<float>(list.GetItems(), list.GetItems() + list.GetCount());
}

// Montgomery, Introduction to Statistical Quality Control, Table 6.1: flow
// width of the hard-bake process, 25 samples of 5 wafers (microns), in
// sample order.
inline std::vector<float> HardBakeFlowWidth() {
  // Each full line holds two subgroups of five, so order matters: the first five sum to 7.5594,
  // mean 1.5119.
  return {1.3235f, 1.4128f, 1.6744f, 1.4573f, 1.6914f, 1.4314f, 1.3592f, 1.6075f, 1.4666f, 1.6109f,
          1.4284f, 1.4871f, 1.4932f, 1.4324f, 1.5674f, 1.5028f, 1.6352f, 1.3841f, 1.2831f, 1.5507f,
          1.5604f, 1.2735f, 1.5265f, 1.4363f, 1.6441f, 1.5955f, 1.5451f, 1.3574f, 1.3281f, 1.4198f,
          1.6274f, 1.5064f, 1.8366f, 1.4177f, 1.5144f, 1.4190f, 1.4303f, 1.6637f, 1.6067f, 1.5519f,
          1.3884f, 1.7277f, 1.5355f, 1.5176f, 1.3688f, 1.4039f, 1.6697f, 1.5089f, 1.4627f, 1.5220f,
          1.4158f, 1.7667f, 1.4278f, 1.5928f, 1.4181f, 1.5821f, 1.3355f, 1.5777f, 1.3908f, 1.7559f,
          1.2856f, 1.4106f, 1.4447f, 1.6398f, 1.1928f, 1.4951f, 1.4036f, 1.5893f, 1.6458f, 1.4969f,
          1.3589f, 1.2863f, 1.5996f, 1.2497f, 1.5471f, 1.5747f, 1.5301f, 1.5171f, 1.1839f, 1.8662f,
          1.3680f, 1.7269f, 1.3957f, 1.5014f, 1.4449f, 1.4163f, 1.3864f, 1.3057f, 1.6210f, 1.5573f,
          1.5796f, 1.4185f, 1.6541f, 1.5116f, 1.7247f, 1.7106f, 1.4412f, 1.2361f, 1.3820f, 1.7601f,
          1.4371f, 1.5051f, 1.3485f, 1.5670f, 1.4880f, 1.4738f, 1.5936f, 1.6583f, 1.4973f, 1.4720f,
          1.5917f, 1.4333f, 1.5551f, 1.5295f, 1.6866f, 1.6399f, 1.5243f, 1.5705f, 1.5563f, 1.5530f,
          1.5797f, 1.3663f, 1.6240f, 1.3732f, 1.6887f};
}
