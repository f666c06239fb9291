/*
 * Turns bar values, which are offsets from ImageX and ImageY, into absolute positions in the
 * shared state, then redraws: ImageX 100 and HScroll -5 give BoxX 95.
 */
#include "ui/tarvelin.h"

#include <QScrollBar>

namespace tarvelin {

void Tarvelin::HScroll_Change()
{
    state.BoxX = state.ImageX + HScroll->value();
    fullRedraw();
}

void Tarvelin::VScroll_Change()
{
    state.BoxY = state.ImageY + VScroll->value();
    fullRedraw();
}

void Tarvelin::HSScroll_Change()
{
    state.ShadowX = state.ImageX + HSScroll->value();
    fullRedraw();
}

void Tarvelin::VSScroll_Change()
{
    state.ShadowY = state.ImageY + VSScroll->value();
    fullRedraw();
}

} // namespace tarvelin
