/*
 * Defines the window's four scroll-bar change handlers, whose bodies are empty.
 */
#include "app/tarvelin.h"

namespace tarvelin {

void Tarvelin::HScroll_Change() {}
void Tarvelin::VScroll_Change() {}
void Tarvelin::HSScroll_Change() {}
void Tarvelin::VSScroll_Change() {}

} // namespace tarvelin
