// Capability indices of a variables chart's data against the tolerance of the
// test's feature, with their grades and advice texts from the advice tables.
#pragma once

#include <string>

#include "spc/ChartData.h"

// Upper - Lower of the test's feature; 0 without a test.
float CalcToleranceWidth(TNumberChartData &data);
// Accuracy: (X - Nominal) * 2 / width, signed; 0 for a width below 1e-5.
float CalcCa(TNumberChartData &data);
// Precision: width / (SigmaSpan * sigma); one-sided features give CPL or CPU.
// A SigmaSpan below 1 is raised to 6 in the chart data.
float CalcCp(TNumberChartData &data);
float CalcCpu(TNumberChartData &data);
float CalcCpl(TNumberChartData &data);
float CalcCpk(TNumberChartData &data);
float CalcPp(TNumberChartData &data);
// From the sample standard deviation of all the test's values.
float CalcPpk(TNumberChartData &data);

std::string GetCaTitle();
std::string GetCaGrade(TNumberChartData &data);
std::string GetCaAdvice(TNumberChartData &data);
std::string GetCpTitle();
std::string GetCpGrade(TNumberChartData &data);
std::string GetCpAdvice(TNumberChartData &data);
// The combined analysis, looked up with Cp.
std::string GetCombinedTitle();
std::string GetCombinedGrade(TNumberChartData &data);
std::string GetCombinedAdvice(TNumberChartData &data);
