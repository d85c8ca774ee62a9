#pragma once
// Two pages that exercise scrolling without an items view: a horizontal row of coloured
// squares (ScrollTestView) and a ten-by-ten grid that scrolls both ways at once
// (ScrollTestView2).

#include <QWidget>

class ExampleView;
class QScrollArea;
class TwoDimensionalGridView;

class ScrollTestView : public QWidget
{
    Q_OBJECT
public:
    explicit ScrollTestView(QWidget *parent = nullptr);

    static constexpr int kSquareCount = 14;
    static constexpr int kSquareSize = 200;
    static constexpr int kSquareMargin = 8;

    // The horizontal list; its horizontal scroll bar is the page's scroll controller.
    QScrollArea *list() const { return m_list; }
    ExampleView *exampleView() const { return m_frame; }

private:
    QScrollArea *m_list = nullptr;
    ExampleView *m_frame = nullptr;
};

class ScrollTestView2 : public QWidget
{
    Q_OBJECT
public:
    explicit ScrollTestView2(QWidget *parent = nullptr);

    static constexpr QRgb kEvenColor = 0xFFFFF8E1; // column and row both even: pale amber
    static constexpr QRgb kOddColor = 0xFFF3E5F5; // both odd: pale purple

    TwoDimensionalGridView *grid() const { return m_grid; }
    ExampleView *exampleView() const { return m_frame; }

private:
    TwoDimensionalGridView *m_grid = nullptr;
    ExampleView *m_frame = nullptr;
};
