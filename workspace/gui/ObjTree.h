// The object tree: one top-level node per element of the document with one
// child per value; a value attached to an SPC code shows the SPC mark.
// Selecting a node selects its element; from a value node the operator
// defines the value's SPC feature (TObjTreeSpcDlg).
//
// Rows: the nodes in tree order, each element one row followed by one per
// value, as TSolidObj::RowToItem counts them.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "spc/gui/PrgSpcVcl.h"
#include "workspace/document/SolidObjVcl.h"

class TSolid;
class TSolidObj;

class TObjTree : public QTreeWidget {
  Q_OBJECT
public:
  explicit TObjTree(QWidget *owner = nullptr);

  // Links (not owned; cleared when the component is destroyed). Setting one
  // rebuilds the tree.
  TSolidObjVcl *GetObjVcl() const { return ObjVcl; }
  void SetObjVcl(TSolidObjVcl *vcl);
  TPrgSpcVcl *GetSpcVcl() const { return SpcVcl; }
  void SetSpcVcl(TPrgSpcVcl *vcl);

  // Rebuilds every node; selects the node of s when s is in the document,
  // else (s null) leaves no selected element. The change event fires once,
  // with the node selected in the end (null for none).
  void RefreshTree(TSolid *s);
  // Appends the nodes of one element, numbered index + 1 (index -1: the
  // element just appended, numbered by the element count), and selects it.
  void AddTreeObj(TSolid *e, long index);
  // Rebuilds the tree (the index is not used).
  void DeleteSelect(int index);
  // The node of element i, or null.
  QTreeWidgetItem *SearchNode(int i);
  // Makes the node's element the selected element (its selection flag set,
  // the previous one's cleared while it is still in the document).
  void NodeChange(QTreeWidgetItem *node);
  // The selected element when it is still in the document, else null.
  TSolid *GetSelectedObj();
  int GetSelectedRow() const { return selectedRow_; }
  // Value text j of e; *spcIndex gets the index of the value's SPC code in
  // the program (-1 none). Position p < 0: the element's own position.
  std::string GetMsg(TSolid *e, int j, int p, int *spcIndex);
  // Lets the operator define the SPC feature of the selected value: 1 when
  // the dialog was shown, 0 when nothing fitting is selected or the cycle
  // length stays 0.
  int SetSpcCode();

  // Image index of a value with an SPC code.
  int SpcImageIndex = 24;
  // The image list: glyph i for image index i (type codes, 0 plain, the
  // SPC mark); an index without a glyph shows none.
  std::vector<QIcon> Images;
  // The change event: raised whenever the current node changes, by the
  // operator or by the program.
  std::function<void(QTreeWidgetItem *)> OnChange;

  // Image index of a node (the role its image index is kept under).
  static int ImageIndex(const QTreeWidgetItem *node);

private:
  QTreeWidgetItem *AddNode(QTreeWidgetItem *parent, const std::string &text, int image);
  // Row of a node among all nodes in tree order, -1 when it is not there.
  int RowOf(const QTreeWidgetItem *node) const;
  QTreeWidgetItem *NodeAt(int row) const;
  bool InDocument(const TSolid *e);

public:
  // e is an element of g or a part of one.
  static bool Holds(TSolidObj &g, const TSolid *e);

private:

  QPointer<TSolidObjVcl> ObjVcl;
  QPointer<TPrgSpcVcl> SpcVcl;
  TSolid *selectedObj_ = nullptr;
  int selectedRow_ = 0;
  bool rebuilding_ = false;
  int rows_ = 0;  // nodes in the tree
};
