// placeholder until the kit's sources land
