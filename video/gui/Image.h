// An image component: shows a still picture kept in memory (the live panel
// grabs into it).
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/canvas.h"

class TImage : public QWidget {
  Q_OBJECT
public:
  explicit TImage(QWidget *parent = nullptr);

  void SetPicture(const TRgbPixels &picture);
  const TRgbPixels &Picture() const { return picture_; }
  bool Empty() const { return picture_.width == 0; }

signals:
  void Changed();

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  TRgbPixels picture_;
  QImage shown_;
};
