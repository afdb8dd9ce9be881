// "Word.Application": documents of paragraphs, each with its text, font size,
// alignment and an optional pasted picture; saved as Office Open XML (.docx)
// through libzip.
#include <vector>
#include <zip.h>

#include "platform/qt/OfficeDocs.h"

namespace {

// One paragraph as it will be saved. An empty png means no picture, and width and height, in
// pixels, matter only when there is one. Text and picture can both be present; Save then puts the
// picture first.
struct TParagraph {
  std::string text;
  int size = 0;       // points; 0: the document's default
  int alignment = 0;  // 0 left, 1 centred, 2 right, 3 justified
  std::string png;    // a pasted picture
  int width = 0, height = 0;
};

class TWordDoc;

// The automation objects below the document hold no data of their own. Each keeps the document
// alive through a shared pointer and finds its paragraph by index on every call. A pointer or
// reference to the paragraph would dangle as soon as Add made the vector grow.
class TFont : public TAutoObject {
public:
  TFont(std::shared_ptr<TWordDoc> doc, size_t index) : doc_(std::move(doc)), index_(index) {}
  TOleVariant Invoke(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args) override;

private:
  std::shared_ptr<TWordDoc> doc_;
  size_t index_;
};

class TWordRange : public TAutoObject {
public:
  TWordRange(std::shared_ptr<TWordDoc> doc, size_t index) : doc_(std::move(doc)), index_(index) {}
  TOleVariant Invoke(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args) override;

private:
  std::shared_ptr<TWordDoc> doc_;
  size_t index_;
};

class TWordParagraph : public TAutoObject {
public:
  TWordParagraph(std::shared_ptr<TWordDoc> doc, size_t index) : doc_(std::move(doc)), index_(index) {}
  TOleVariant Invoke(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args) override;

private:
  std::shared_ptr<TWordDoc> doc_;
  size_t index_;
};

class TParagraphs : public TAutoObject {
public:
  explicit TParagraphs(std::shared_ptr<TWordDoc> doc) : doc_(std::move(doc)) {}
  TOleVariant Invoke(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args) override;

private:
  std::shared_ptr<TWordDoc> doc_;
};

// Owns the paragraphs that the range, font and paragraph objects edit. Setters there go through At
// for the bounds check and call MarkChanged after the edit; Save writes the result out. Nothing
// here removes a paragraph, so an index once handed out stays valid.
class TWordDoc : public TOfficeDocument {
public:
  explicit TWordDoc(TOfficeApplication *app) : TOfficeDocument(app), Paragraphs(1) {}
  std::vector<TParagraph> Paragraphs;  // a new document holds one empty paragraph

  TOleVariant Invoke(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &) override {
    if (Is(name, "Paragraphs") && kind != TOleVariant::kPropertySet)
      return TOleVariant(std::make_shared<TParagraphs>(Self()));
    Unknown(name);
  }
  TParagraph &At(size_t i) {
    // Indexes here count from 0; the collection's Item has already turned the caller's 1-based
    // number into one.
    if (i >= Paragraphs.size()) throw EOleError("The requested member of the collection does not exist");
    return Paragraphs[i];
  }
  void MarkChanged() { Changed(); }
  // Works only while a shared_ptr owns the document, which is why TDocuments creates it with
  // make_shared.
  std::shared_ptr<TWordDoc> Self() { return std::static_pointer_cast<TWordDoc>(shared_from_this()); }
  std::string Stem() const override { return "Document"; }
  std::string Extension() const override { return ".docx"; }
  bool Save(std::string &error) override;
};

TOleVariant TFont::Invoke(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args) {
  if (Is(name, "Size")) {
    TParagraph &p = doc_->At(index_);
    if (kind != TOleVariant::kPropertySet) return TOleVariant(p.size);
    const int s = Arg(args, 0, name).AsInt();
    // Whole points only. The range is checked before the store, so a refused value leaves the old
    // size and does not mark the document changed.
    if (s < 1 || s > 1638) throw EOleError("Value out of range");
    p.size = s;
    doc_->MarkChanged();
    return TOleVariant();
  }
  Unknown(name);
}

TOleVariant TWordRange::Invoke(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args) {
  TParagraph &p = doc_->At(index_);
  if (Is(name, "Font") && kind != TOleVariant::kPropertySet) return TOleVariant(std::make_shared<TFont>(doc_, index_));
  if (Is(name, "Text")) {
    if (kind != TOleVariant::kPropertySet) return TOleVariant(p.text);
    // Replaces the whole text and keeps the size, alignment and picture. Tabs and line ends are
    // stored as they come and are turned into elements only by AppendRuns.
    p.text = Arg(args, 0, name).AsString();
    doc_->MarkChanged();
    return TOleVariant();
  }
  if (Is(name, "Paste") && kind == TOleVariant::kMethod) {
    // The picture goes straight into the paragraph beside its text, so a paragraph holds at most
    // one picture.
    if (!ClipboardPicture(p.png, p.width, p.height)) throw EOleError("This method or property is not available because the Clipboard is empty or not valid.");
    doc_->MarkChanged();
    return TOleVariant();
  }
  Unknown(name);
}

TOleVariant TWordParagraph::Invoke(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args) {
  TParagraph &p = doc_->At(index_);
  if (Is(name, "Range") && kind != TOleVariant::kPropertySet) return TOleVariant(std::make_shared<TWordRange>(doc_, index_));
  if (Is(name, "Alignment")) {
    if (kind != TOleVariant::kPropertySet) return TOleVariant(p.alignment);
    const int a = Arg(args, 0, name).AsInt();
    // Save uses the value as an index into kJc, so this check is what keeps that lookup within its
    // four entries.
    if (a < 0 || a > 3) throw EOleError("Value out of range");
    p.alignment = a;
    doc_->MarkChanged();
    return TOleVariant();
  }
  Unknown(name);
}

TOleVariant TParagraphs::Invoke(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args) {
  if (Is(name, "Add") && kind == TOleVariant::kMethod) {
    doc_->Paragraphs.emplace_back();
    doc_->MarkChanged();
    // The new paragraph is the last one, so its index is the size less one: adding to a new
    // document, which already holds one paragraph, returns index 1, the caller's Item 2.
    return TOleVariant(std::make_shared<TWordParagraph>(doc_, doc_->Paragraphs.size() - 1));
  }
  if (Is(name, "Count") && kind == TOleVariant::kPropertyGet) return TOleVariant(static_cast<int>(doc_->Paragraphs.size()));
  if (Is(name, "Item") && kind != TOleVariant::kPropertySet) {
    const int k = Arg(args, 0, name).AsInt();
    // Callers count from 1: with three paragraphs, 1 to 3 are accepted and become indexes 0 to 2.
    if (k < 1 || k > static_cast<int>(doc_->Paragraphs.size()))
      throw EOleError("The requested member of the collection does not exist");
    return TOleVariant(std::make_shared<TWordParagraph>(doc_, static_cast<size_t>(k - 1)));
  }
  Unknown(name);
}

// The open documents of one application. Items keeps each document alive even when the caller
// drops its reference, and Active is the one added last.
class TDocuments : public TAutoObject {
public:
  explicit TDocuments(TOfficeApplication *app) : app_(app) {}
  std::vector<std::shared_ptr<TWordDoc>> Items;
  std::shared_ptr<TWordDoc> Active;
  TOleVariant Invoke(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args) override {
    if (Is(name, "Add") && kind == TOleVariant::kMethod) {
      auto doc = std::make_shared<TWordDoc>(app_);
      Items.push_back(doc);
      Active = doc;
      RegisterOfficeDocument(doc);
      doc->MarkChanged();
      // The variant is given the base type, so the pointer is cast up first.
      return TOleVariant(std::static_pointer_cast<TAutoObject>(doc));
    }
    if (Is(name, "Count") && kind == TOleVariant::kPropertyGet) return TOleVariant(static_cast<int>(Items.size()));
    if (Is(name, "Item") && kind != TOleVariant::kPropertySet) {
      const int k = Arg(args, 0, name).AsInt();
      if (k < 1 || k > static_cast<int>(Items.size())) throw EOleError("The requested member of the collection does not exist");
      return TOleVariant(std::static_pointer_cast<TAutoObject>(Items[k - 1]));
    }
    Unknown(name);
  }

private:
  TOfficeApplication *app_;
};

class TWordApp : public TOfficeApplication {
public:
  // Only the address of the application is passed on; the collection stores it and hands it to
  // each new document.
  TWordApp() : docs_(std::make_shared<TDocuments>(this)) {}
  TOleVariant Invoke(TOleVariant::TInvoke kind, const std::string &name, const std::vector<TOleVariant> &args) override {
    // The shared visibility property is tried first; when it was handled, v already holds the
    // answer.
    if (TOleVariant v; InvokeVisible(kind, name, args, v)) return v;
    if (Is(name, "Documents") && kind != TOleVariant::kPropertySet)
      return TOleVariant(std::static_pointer_cast<TAutoObject>(docs_));
    if (Is(name, "ActiveDocument") && kind != TOleVariant::kPropertySet) {
      // Active stays null until the first Documents.Add.
      if (!docs_->Active) throw EOleError("This command is not available because no document is open.");
      return TOleVariant(std::static_pointer_cast<TAutoObject>(docs_->Active));
    }
    Unknown(name);
  }

private:
  std::shared_ptr<TDocuments> docs_;
};

// ---- Office Open XML ----------------------------------------------------------

void AppendEscaped(std::string &out, const std::string &s) {
  // The bytes are read as unsigned because the parts of a multi-byte UTF-8 character are 0x80 and
  // above; as signed values they would be negative, fail the 0x20 test and be dropped.
  for (unsigned char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (c >= 0x20 || c == '\t') out += static_cast<char>(c);  // XML allows no other controls
    }
  }
}

// Runs of one paragraph: tabs and line ends become their own elements.
void AppendRuns(std::string &out, const TParagraph &p) {
  std::string rpr;
  // The file wants half-points, so 12 points are written as 24. Size 0 writes no properties at all
  // and leaves the document's default in force.
  if (p.size > 0) rpr = "<w:rPr><w:sz w:val=\"" + std::to_string(p.size * 2) + "\"/><w:szCs w:val=\"" + std::to_string(p.size * 2) + "\"/></w:rPr>";
  std::string piece;
  // Writes out the plain text gathered so far. It has to run before each tab or break element so
  // that the order is kept: "a", tab, "b" gives a text element, a tab element and a second text
  // element. The preserve attribute keeps leading and trailing spaces.
  auto flush = [&] {
    if (piece.empty()) return;
    out += "<w:t xml:space=\"preserve\">";
    AppendEscaped(out, piece);
    out += "</w:t>";
    piece.clear();
  };
  out += "<w:r>" + rpr;
  for (char c : p.text) {
    if (c == '\t') {
      flush();
      out += "<w:tab/>";
    } else if (c == '\r' || c == '\n' || c == '\v') {
      flush();
      out += "<w:br/>";
    } else {
      piece += c;
    }
  }
  // Text after the last tab or break is still waiting in piece.
  flush();
  out += "</w:r>";
}

void AppendPicture(std::string &out, const TParagraph &p, int id) {
  // EMU: 9525 per pixel at 96 dpi, held to 6 inches of width.
  long long cx = 9525LL * p.width, cy = 9525LL * p.height;
  // An image up to 576 pixels wide (576 * 9525 = 5486400) keeps its size. One of 800 x 600 starts
  // as 7620000 x 5715000 and becomes 5486400 x 4114800.
  const long long maxCx = 6LL * 914400;
  if (cx > maxCx) {
    // The height is scaled first because it needs the old cx. The product passes 32 bits, hence
    // long long.
    cy = cy * maxCx / cx;
    cx = maxCx;
  }
  // The number ties three places together: the rIdImage name used here, the relationship Save
  // writes for it, and the image file in the archive.
  const std::string n = std::to_string(id);
  out += "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
         "<wp:extent cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/>"
         "<wp:docPr id=\"" + n + "\" name=\"Picture " + n + "\"/>"
         "<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
         "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
         "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"" + n + "\" name=\"image" + n + ".png\"/><pic:cNvPicPr/></pic:nvPicPr>"
         "<pic:blipFill><a:blip r:embed=\"rIdImage" + n + "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
         "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/></a:xfrm>"
         "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
         "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

// Indexed by TParagraph::alignment; "both" is the format's word for justified.
const char *const kJc[] = {"left", "center", "right", "both"};

bool AddEntry(zip_t *z, const std::string &name, const std::string &bytes) {
  // libzip copies nothing until the archive is closed: keep the bytes alive.
  auto *copy = static_cast<char *>(malloc(bytes.size() ? bytes.size() : 1));
  if (!copy) return false;
  memcpy(copy, bytes.data(), bytes.size());
  // The last argument gives the buffer to the source, so after this only a failed call leaves it
  // to be freed here.
  zip_source_t *src = zip_source_buffer(z, copy, bytes.size(), 1);
  if (!src) {
    free(copy);
    return false;
  }
  // On success the archive owns the source; only on failure must it be freed here, and the buffer
  // goes with it.
  if (zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
    zip_source_free(src);
    return false;
  }
  return true;
}

// Builds all the XML parts in memory first, then writes them and the pictures as one zip archive.
// The document counts as unchanged only after the whole write succeeded.
bool TWordDoc::Save(std::string &error) {
  std::string body, rels, types;
  int images = 0;
  for (const TParagraph &p : Paragraphs) {
    body += "<w:p><w:pPr><w:jc w:val=\"";
    body += kJc[p.alignment];
    body += "\"/></w:pPr>";
    // Pictures are numbered from 1 in paragraph order, skipping paragraphs without one: with
    // pictures in the first and third paragraphs, these are images 1 and 2. The loop that adds the
    // files must skip and count the same way, or a picture would show up in the wrong place.
    if (!p.png.empty()) AppendPicture(body, p, ++images);
    if (!p.text.empty()) AppendRuns(body, p);
    // A paragraph with neither text nor picture is still written, as an empty line.
    body += "</w:p>";
  }
  const std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
      "<w:body>" + body +
      "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" "
      "w:left=\"1440\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
  // Targets are relative to the word folder, so media/image1.png is the entry
  // word/media/image1.png.
  rels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (int i = 1; i <= images; ++i)
    rels += "<Relationship Id=\"rIdImage" + std::to_string(i) +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" Target=\"media/image" +
            std::to_string(i) + ".png\"/>";
  rels += "</Relationships>";
  types = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Default Extension=\"png\" ContentType=\"image/png\"/>"
          "<Override PartName=\"/word/document.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
          "</Types>";
  const std::string rootRels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"word/document.xml\"/></Relationships>";

  const bool ok = ReplaceWith(Path(), [&](const std::string &tmp) {
    int err = 0;
    zip_t *z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    bool good = AddEntry(z, "[Content_Types].xml", types) && AddEntry(z, "_rels/.rels", rootRels) &&
                AddEntry(z, "word/document.xml", document) && AddEntry(z, "word/_rels/document.xml.rels", rels);
    int i = 0;
    for (const TParagraph &p : Paragraphs)
      if (!p.png.empty()) good = good && AddEntry(z, "word/media/image" + std::to_string(++i) + ".png", p.png);
    if (!good) {
      // The message belongs to the archive, so it is copied before zip_discard frees it.
      error = zip_strerror(z);
      zip_discard(z);
      return false;
    }
    // The entries are really written here, so disk errors show up at this point. A failed close
    // leaves the archive open, and it must still be discarded.
    if (zip_close(z) != 0) {
      error = zip_strerror(z);
      zip_discard(z);
      return false;
    }
    return true;
  }, error);
  if (ok) dirty_ = false;
  return ok;
}

}  // namespace

// Each call gives a separate application with no documents yet.
std::shared_ptr<TAutoObject> NewWordApplication() { return std::make_shared<TWordApp>(); }
