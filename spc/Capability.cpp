/*
 * Computes capability indices from a chart's centre line, its sigma and the feature's tolerance,
 * and turns them into grades and advice. An index is 0 when there is no test or when its divisor
 * is practically zero. The grade and advice functions compute their index afresh on each call and
 * look it up in a table from Loaded, which has the tables built when the one asked for is missing.
 */
#include "spc/Capability.h"

#include <algorithm>
#include <cmath>

#include "spc/Advice.h"

namespace {

// Smaller amounts count as zero, both for a sigma about to divide and for the distance of a limit
// from the nominal value.
constexpr double kNoSpread = 1e-10;

// The centre of the statistic chart.
double Centre(TNumberChartData &d) { return d.CL.GetCount() > 0 ? *d.CL.At(0) : 0.0; }

double Span(TNumberChartData &d) { return EffectiveSigmaSpan(d.SigmaSpan); }

// Cp and Pp: the span below 1 is raised to 6 in the chart data; one-sided
// features take the index of their one limit.
float PrecisionIndex(TNumberChartData &d, bool alt) {
  if (!d.Test) return 0.0f;
  // Written back to the chart data, and before the sigma test, so the change stays even when the
  // result is 0.
  if (d.SigmaSpan < 1) d.SigmaSpan = 6;
  if (std::fabs(d.GetSigma()) < kNoSpread) return 0.0f;
  const TFeature &f = d.Test->Feature;
  // An upper limit equal to the nominal value leaves no tolerance above, so only the lower limit
  // is rated; the next test is the mirror case.
  if (std::fabs(static_cast<double>(f.Upper) - f.Nominal) < kNoSpread) return CalcCpl(d);
  if (std::fabs(static_cast<double>(f.Nominal) - f.Lower) < kNoSpread) return CalcCpu(d);
  const double sigma = alt ? d.GetSigmaAlt() : d.GetSigma();
  const double t = d.SigmaSpan * sigma;
  if (std::fabs(t) < kNoSpread) return 0.0f;
  // A tolerance width of 0.4 with sigma 0.05 and span 6 gives 0.4 / 0.3, about 1.33.
  return static_cast<float>((static_cast<double>(f.Upper) - f.Lower) / t);
}

template <class T>
T &Loaded(std::unique_ptr<T> THlpExpert::*table) {
  THlpExpert &expert = HlpExpert();
  // Load replaces all four tables, not just the missing one; the reference returned is good until
  // the next Load.
  if (!(expert.*table)) expert.Load();
  return *(expert.*table);
}

}  // namespace

float CalcToleranceWidth(TNumberChartData &d) {
  if (!d.Test) return 0.0f;
  return d.Test->Feature.Upper - d.Test->Feature.Lower;
}

float CalcCa(TNumberChartData &d) {
  if (!d.Test) return 0.0f;
  const double w = static_cast<double>(d.Test->Feature.Upper) - d.Test->Feature.Lower;
  if (std::fabs(w) < 1e-5) return 0.0f;
  // 1 means that the centre lies half the tolerance width above nominal. Nominal 10, width 0.4 and
  // centre 10.1 give 0.5.
  return static_cast<float>((Centre(d) - d.Test->Feature.Nominal) * 2.0 / w);
}

float CalcCp(TNumberChartData &d) { return PrecisionIndex(d, false); }

float CalcPp(TNumberChartData &d) { return PrecisionIndex(d, true); }

float CalcCpu(TNumberChartData &d) {
  const double sigma = d.GetSigma();
  if (!d.Test || std::fabs(sigma) < kNoSpread) return 0.0f;
  // Distance to the limit in sigmas over half the span: upper limit 10.2, centre 10.1, sigma 0.05
  // and span 6 give 2 / 3, about 0.67. It turns negative when the centre is beyond the limit.
  return static_cast<float>(((d.Test->Feature.Upper - Centre(d)) / sigma) / (Span(d) * 0.5));
}

float CalcCpl(TNumberChartData &d) {
  const double sigma = d.GetSigma();
  if (!d.Test || std::fabs(sigma) < kNoSpread) return 0.0f;
  return static_cast<float>(((Centre(d) - d.Test->Feature.Lower) / sigma) / (Span(d) * 0.5));
}

float CalcCpk(TNumberChartData &d) {
  if (!d.Test || std::fabs(d.GetSigma()) < kNoSpread) return 0.0f;
  // The nearer limit decides.
  return std::min(CalcCpu(d), CalcCpl(d));
}

float CalcPpk(TNumberChartData &d) {
  if (!d.Test) return 0.0f;
  const double t = Span(d) * d.Test->SampleSigma();
  if (std::fabs(t) < kNoSpread) return 0.0f;
  const double x = Centre(d);
  return static_cast<float>(
      std::min((x - d.Test->Feature.Lower) / t * 2.0, (d.Test->Feature.Upper - x) / t * 2.0));
}

std::string GetCaTitle() { return Loaded(&THlpExpert::CaHlp).Title; }
std::string GetCaGrade(TNumberChartData &d) {
  // Ca is signed, but the table grades only the size of the offset, hence the absolute value.
  return d.Test ? Loaded(&THlpExpert::CaHlp).Lookup(std::fabs(CalcCa(d))).Grade : std::string();
}
std::string GetCaAdvice(TNumberChartData &d) {
  return d.Test ? Loaded(&THlpExpert::CaHlp).Lookup(std::fabs(CalcCa(d))).Advice : std::string();
}
std::string GetCpTitle() { return Loaded(&THlpExpert::CpHlp).Title; }
std::string GetCpGrade(TNumberChartData &d) {
  return d.Test ? Loaded(&THlpExpert::CpHlp).Lookup(CalcCp(d)).Grade : std::string();
}
std::string GetCpAdvice(TNumberChartData &d) {
  return d.Test ? Loaded(&THlpExpert::CpHlp).Lookup(CalcCp(d)).Advice : std::string();
}
std::string GetCombinedTitle() { return Loaded(&THlpExpert::CpPHlp).Title; }
std::string GetCombinedGrade(TNumberChartData &d) {
  return d.Test ? Loaded(&THlpExpert::CpPHlp).Lookup(CalcCp(d)).Grade : std::string();
}
std::string GetCombinedAdvice(TNumberChartData &d) {
  return d.Test ? Loaded(&THlpExpert::CpPHlp).Lookup(CalcCp(d)).Advice : std::string();
}
