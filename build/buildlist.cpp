/*
 * List handlers that do nothing; the index reads -1 whatever was set.
 */
#include "app/tarvelin.h"

namespace tarvelin {

void Tarvelin::Btn_AddItem_Click() {}
void Tarvelin::btn_RemoveItem_Click() {}
int Tarvelin::listIndex() const { return -1; }
void Tarvelin::setListIndex(int) {}

} // namespace tarvelin
