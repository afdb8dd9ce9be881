// The step list of the macro page: one caption line per step of the linked
// part program.
#pragma once

#include <QListWidget>
#include <QPointer>

class TPrgCode;
class TPrgVcl;

class TPrgListBox : public QListWidget {
  Q_OBJECT
public:
  explicit TPrgListBox(QWidget *parent = nullptr);

  // The program shown (not owned); cleared when it goes away.
  void SetPrgVcl(TPrgVcl *prg);
  TPrgVcl *GetPrgVcl() const { return prgVcl_; }
  // The lines anew: one caption per step, the last one selected (none for an
  // empty or missing program).
  void RefreshList();
  // Appends the caption line of a step and selects it.
  void AddLine(const TPrgCode &step);
  // Every line is this many pixels high.
  static constexpr int ItemHeight = 13;

private:
  QPointer<TPrgVcl> prgVcl_;
};
